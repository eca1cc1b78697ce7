/*
 * Splits literal texts into the lists the demo-data generator draws from, and supplies the small
 * random and text helpers used with them. BuiltInLists builds all the lists through MakeLists on
 * its first call and hands out the same object afterwards. The texts are double-byte, so the
 * splitters step by whole characters, not by bytes. Both Pick forms draw through R. Blanks stay in
 * the items, and callers remove them with Trim or Squeeze when they compose a value.
 */
#include "admin/demo_lists.h"

#include "runtime/text/random.h"

namespace tarvin::demo {
namespace {

// Splits a text at a separator. The lists are written with "、" and "|" between items; every
// character in them is double-byte, so the separator is found at character boundaries only.
std::vector<std::string> Items(std::string_view text, std::string_view separator) {
  std::vector<std::string> items;
  std::size_t start = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text.compare(at, separator.size(), separator) == 0) {
      items.emplace_back(text.substr(start, at - start));
      at += separator.size();
      start = at;
    } else {
      // The second byte of a double-byte character may equal an ASCII sign such as "|" or "\", so
      // a lead byte of 0x81 or more is skipped together with its partner.
      at += static_cast<unsigned char>(text[at]) >= 0x81 ? 2 : 1;
    }
  }
  // The rest is added even when it is empty, so an empty text gives one empty item.
  items.emplace_back(text.substr(start));
  return items;
}

// Each double-byte character of a text as one item.
std::vector<std::string> Characters(std::string_view text) {
  std::vector<std::string> items;
  // Holds only for purely double-byte text: one ASCII character would shift every pair after it.
  for (std::size_t at = 0; at + 1 < text.size(); at += 2) items.emplace_back(text.substr(at, 2));
  return items;
}

DemoLists MakeLists() {
  DemoLists lists;
  lists.provinces =
      Items("河北省、 山西省、 辽宁省、 江苏省、 浙江省、 福建省、 江西省、 湖北省、 湖南省、 广东省", "、");
  // The groups must stay in the order of the provinces, because the generators index both lists
  // with the same number.
  for (const std::string& group :
       Items("唐山、秦皇岛、保定、 承德 、张家口 、廊坊、 衡水 、沧州 、邢台 、石家庄|"
             "大同、朔州、忻州、 太原 、阳泉、晋中、吕梁、 长治、 临汾、晋城|"
             "沈阳 、大连 、丹东 、盘锦 、葫芦岛 、铁岭、 鞍山、 阜新、 锦州 、营口|"
             "徐州市、 连云港市、淮安市、盐城市、 扬州市、 泰州市、 南通市、镇江市、常州市、无锡市|"
             "杭州市、 宁波市、 温州市 、嘉兴市 、湖州市 、绍兴市 、金华市 、衢州市 、舟山市 、台州市|"
             "福州市、厦门市、莆田市、宁德市、泉州市、漳州市、龙岩市、三明市、南平市、龙潭市|"
             "南昌、九江、赣州、吉安、萍乡、鹰潭、新余、宜春、上饶、景德镇|"
             "武汉 、黄石、 宜昌 、襄樊 、老口 、应城 、鄂州、潜江 、枣阳 、丹口|"
             "长沙市、常德市、郴州市、怀化市、邵阳市、湘潭市、益阳市、永州市、岳阳市、株洲市|"
             "珠海市、汕头市、佛山市、韶关市、湛江市、肇庆市、江门市、茂名市、惠州市、梅州市",
             "|"))
    lists.city_groups.push_back(Items(group, "、"));
  // The order matters: customers take the trade at their level's index, so the fifth item belongs
  // to level five.
  lists.industries = Items("服装、糖业、酒业、香烟、蔬菜、水果、建材、粮油、调料、电子", "、");
  // Invented names, so no real maker appears in the demo company's dealings.
  lists.brands = Items(
      "青禾、云帆、金穗、红枫、远山、白鹭、清溪、晨星、松岚、明湖、石榴、银杏、北辰、朝露、春蚕、海棠、"
      "竹影、秋实、望川",
      "、");
  lists.surnames =
      Items("张、王、刘、罗、赵、钱、孙、李、周、武、吴、匡、谭、梦、童、阿、皮、过、齐、潘", "、");
  lists.departments = Items("办公室、企管部、财务部、行政部、企划部、劳资部", "、");
  lists.letters = Items("q\\w\\e\\r\\t\\y\\u\\i\\o\\p\\a\\s\\d\\f\\g\\h\\j\\k\\l\\z\\x\\c\\v\\b\\n\\m", "\\");
  lists.name_pools[0] = Characters(
      "赵钱孙李周吴郑王冯陈褚卫蒋沈韩杨朱秦尤许何吕施张孔曹严华金魏陶姜戚谢邹喻柏水窦章云苏潘葛奚范彭郎鲁"
      "韦昌马苗凤花方俞任袁柳鲍史唐费廉岑薛雷贺倪汤滕殷罗毕郝邬安常乐于时傅皮卞齐康伍余元卜顾孟平黄和穆萧"
      "尹");
  lists.name_pools[1] = Characters(
      "子文明建国家志海华晓春秋冬梦雨雪云天宇新正德立永长宏伟俊杰佳嘉美丽思静秀玉婷娜丹芳红兰凤英慧敏洁琳"
      "雅欣怡晨阳光辉斌彬强刚勇军兵林森松柏瑞祥福寿喜安平和清泉涛波浩然博学成才小大中少世振卫远鸿运泽润启"
      "航骏");
  lists.name_pools[2] = Characters(
      "龙虎鹏飞翔翼鸣凯旋锋锐磊鑫淼焱垚峰岭岩川江河湖洋东南西北方圆航远达通顺利益丰盛昌荣华贵富宁静怡悦乐"
      "欢庆祥瑞琪琦璐瑶珊珍珠宝玲琴瑟笙箫竹梅菊莲荷桃李杏樱枫桐楠榕桦杉柳絮蕊蓉薇萍芸芝兰芬芳香馨雯霞露霜"
      "岚霖晖曦昊旭昱晟晶亮明轩宸睿琛");
  return lists;
}

}  // namespace

const DemoLists& BuiltInLists() {
  static const DemoLists lists = MakeLists();
  return lists;
}

int R(int low, int high) { return rt::RandomInt(low, high); }

const std::string& Pick(const std::vector<std::string>& items) {
  // R includes both ends, so 1 to size less 1 covers each index; the list must not be empty.
  return items[static_cast<std::size_t>(R(1, static_cast<int>(items.size())) - 1)];
}

std::string Pick(std::initializer_list<std::string_view> items) {
  return std::string(items.begin()[R(1, static_cast<int>(items.size())) - 1]);
}

std::string Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  // For " 承德 " the first non-blank is byte 1 and the last is byte 4, so 4 bytes are kept.
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string Squeeze(std::string_view text) {
  std::string squeezed;
  for (const char c : text)
    if (c != ' ') squeezed += c;
  return squeezed;
}

std::string Number(int value) { return std::to_string(value); }

}  // namespace tarvin::demo
