// The box statements of a template and the settings they share.
#include "runtime/report/expression.h"
#include "runtime/report/template_parts.h"

namespace rt::report {
namespace {

struct NamedCode {
  const char* name;
  int code;
};

// Bare left and right mean the vertical middle: left is 33, not 17.
constexpr NamedCode kAligns[] = {
    {"top-left", kTopLeft},         {"top-center", kTopCenter},   {"top-right", kTopRight},
    {"middle-left", kMiddleLeft},   {"center", kMiddleCenter},    {"middle-center", kMiddleCenter},
    {"middle-right", kMiddleRight}, {"bottom-left", kBottomLeft}, {"bottom-center", kBottomCenter},
    {"bottom-right", kBottomRight}, {"left", kMiddleLeft},        {"right", kMiddleRight},
};

// An absent key and an unknown word both give nullopt, so the caller keeps its default; only the
// unknown word also fails the line.
std::optional<int> ReadCode(TemplateLine& line, const char* key, std::initializer_list<NamedCode> names) {
  const std::optional<std::string> text = line.Take(key);
  if (!text) return std::nullopt;
  for (const NamedCode& named : names)
    if (*text == named.name) return named.code;
  line.Fail(std::string(key) + " 的值“" + *text + "”不认识");
  return std::nullopt;
}

void ReadPlace(TemplateLine& line, Control& box) {
  if (auto at = line.TakePair("at", -kMaxTemplateLength, kMaxTemplateLength)) {
    box.Left = at->first;
    box.Top = at->second;
  }
  if (auto size = line.TakePair("size", 0, kMaxTemplateLength)) {
    box.Width = size->first;
    box.Height = size->second;
  }
  // columns=a:b spans a to b. Without a colon, substr(0, npos) takes the whole text and both ends
  // are that one column. A column= on the same line is read afterwards and replaces both.
  if (auto columns = line.Take("columns")) {
    const std::size_t colon = columns->find(':');
    box.FromColumn = columns->substr(0, colon);
    box.ToColumn = colon == std::string::npos ? box.FromColumn : columns->substr(colon + 1);
  }
  if (auto column = line.Take("column")) box.FromColumn = box.ToColumn = *column;
  if (auto dock = ReadCode(line, "dock", {{"none", 0}, {"left", 1}, {"top", 2}, {"right", 3}, {"bottom", 4}}))
    box.Dock = *dock;
  if (auto center = ReadCode(line, "center", {{"none", 0}, {"h", 1}, {"v", 2}, {"both", 3}}))
    box.Center = *center;
}

// Called last for each box, so its keys replace what ReadBox set for the kind, such as a summary's
// right alignment. Keys not given leave the box as it was, including the band's font.
void ReadStyle(TemplateLine& line, Control& box) {
  if (auto name = line.Take("name")) box.Name = *name;
  ReadFont(line, box.Font);
  if (auto color = line.TakeColor("color")) box.ForeColor = *color;
  if (auto back = line.TakeColor("back")) box.BackColor = *back;
  if (auto align = ReadAlign(line, "align")) box.TextAlign = *align;
  if (line.TakeFlag("wrap")) box.WordWrap = true;
  if (line.TakeFlag("shrink")) box.ShrinkFontToFit = true;
  if (line.TakeFlag("vertical")) box.Vertical = true;
  if (line.TakeFlag("money-lines")) box.MoneyLines = true;
  if (line.TakeFlag("hidden")) box.Visible = false;
  if (auto spacing = line.TakeNumber("spacing", -1000, 1000)) box.CharacterSpacing = *spacing;
  if (auto format = line.Take("format")) box.Format = *format;
  if (line.TakeFlag("border")) box.Border = 15;
  // Read after the border flag, so it wins when both are given. Sides add up: 10 is top 2 plus
  // bottom 8.
  if (auto border = line.TakeNumber("borders", 0, 15)) box.Border = static_cast<int>(*border);
  if (auto width = line.TakeNumber("border-width", 0, 100)) box.BorderWidth = *width;
  if (auto color = line.TakeColor("border-color")) box.BorderColor = *color;
}

}  // namespace

void ReadFont(TemplateLine& line, ReportFont& font, const char* prefix) {
  const std::string p = prefix;
  if (auto name = line.Take(p + "font")) font.Name = *name;
  if (auto size = line.TakeNumber(p + "font-size", 1, kMaxTemplateFontSize)) font.Size = *size;
  struct Style {
    const char* name;
    bool ReportFont::*member;
  } styles[] = {{"bold", &ReportFont::Bold},
                {"italic", &ReportFont::Italic},
                {"underline", &ReportFont::Underline},
                {"strikeout", &ReportFont::Strikeout}};
  // The flag form can only turn a style on; the switch form writes its own value, so it can also
  // turn off one the font already had.
  for (const Style& style : styles) {
    if (line.TakeFlag(p + style.name)) font.*style.member = true;
    if (auto on = line.TakeSwitch(p + style.name)) font.*style.member = *on;
  }
}

std::optional<int> ReadAlign(TemplateLine& line, const char* key) {
  const std::optional<std::string> text = line.Take(key);
  if (!text) return std::nullopt;
  for (const NamedCode& named : kAligns)
    if (*text == named.name) return named.code;
  // A word not in the table is tried as a number, which must be exactly one horizontal plus one
  // vertical bit. 34 splits into 2 and 32 and passes; 35 gives h = 3 and fails; 162 also gives 2
  // and 32 but is not their sum. Text without a leading number becomes 0 and fails.
  const int code = std::atoi(text->c_str());
  const int h = code & 7, v = code & 0x70;
  if ((h == 1 || h == 2 || h == 4) && (v == 16 || v == 32 || v == 64) && code == (h | v)) return code;
  line.Fail(std::string(key) + " 的值“" + *text + "”不认识");
  return std::nullopt;
}

// Compiles only to find errors while the line is at hand; the result is dropped and the box keeps
// the text. The error is already on the line, so ReadBox ignores the return value.
bool CheckText(TemplateLine& line, const std::string& text) {
  CompiledText compiled;
  std::string error;
  if (CompileText(text, &compiled, &error)) return true;
  line.Fail(error);
  return false;
}

// False means only that the keyword is no box statement, and the band is then untouched. A box
// statement with bad values still returns true with its box added, the error going through
// line.Fail.
bool ReadBox(TemplateLine& line, Band& band) {
  const std::string& keyword = line.keyword;
  Control* box = nullptr;
  if (keyword == "text" || keyword == "static") {
    box = &band.AddControl(keyword == "text" ? ControlKind::kMemoBox : ControlKind::kStaticBox);
    box->Text = line.TakeQuoted().value_or("");
    if (box->Kind == ControlKind::kMemoBox) CheckText(line, box->Text);
  } else if (keyword == "summary") {
    box = &band.AddControl(ControlKind::kSummaryBox);
    box->Name = line.TakeWord().value_or("");
    box->DataField = line.TakeQuoted().value_or("");
    std::shared_ptr<const ExprNode> expr;
    std::string error;
    // An empty name ends the test before compiling, so error stays empty and the message has no
    // second part.
    if (box->Name.empty() || !CompileExpression(box->DataField, &expr, &error))
      line.Fail("summary 需要名称和一个表达式" + (error.empty() ? std::string() : "：" + error));
    // These codes are cast straight to SummaryKind, so they must follow the enum's order.
    if (auto fun = ReadCode(line, "fun", {{"sum", 0}, {"avg", 1}, {"count", 2}, {"min", 3}, {"max", 4}}))
      box->Summary = static_cast<SummaryKind>(*fun);
    box->TextAlign = kMiddleRight;
  } else if (keyword == "box") {
    box = &band.AddControl(ControlKind::kShapeBox);
    box->Border = 15;
    if (auto fill = line.TakeColor("fill")) box->FillColor = *fill;
    if (auto radius = line.TakeNumber("radius", 0, kMaxTemplateLength)) box->CornerRadius = *radius;
    if (line.TakeFlag("no-border")) box->Border = 0;
  } else if (keyword == "line") {
    box = &band.AddControl(ControlKind::kLine);
    const auto from = line.TakePair("from", -kMaxTemplateLength, kMaxTemplateLength);
    const auto to = line.TakePair("to", -kMaxTemplateLength, kMaxTemplateLength);
    if (!from || !to) {
      line.Fail("line 需要 from=x,y 和 to=x,y");
    } else {
      box->Left = from->first;
      box->Top = from->second;
      // The extent is signed: from=5,1 to=2,1 gives Left 5, Width -3, Height 0.
      box->Width = to->first - from->first;
      box->Height = to->second - from->second;
    }
    // Here width is the stroke's thickness; the line's extent came from its two points.
    if (auto width = line.TakeNumber("width", 0, 100)) box->LineWidth = *width;
    if (auto dash = ReadCode(line, "dash",
                             {{"solid", 0}, {"dash", 1}, {"dot", 2}, {"dash-dot", 3}, {"dash-dot-dot", 4}}))
      box->DashStyle = *dash;
  } else if (keyword == "barcode") {
    box = &band.AddControl(ControlKind::kBarcode);
    box->Text = line.TakeQuoted().value_or("");
    CheckText(line, box->Text);
    if (auto size = line.TakeNumber("digit-size", 1, 100)) box->BarcodeDigitSize = *size;
  } else if (keyword == "subreport") {
    box = &band.AddControl(ControlKind::kSubReport);
    box->Name = line.TakeWord().value_or("");
    // Snapshots key sub-reports by box name, so a box needs one to be found.
    if (box->Name.empty()) line.Fail("subreport 需要名称");
  } else {
    return false;
  }
  // For a line, ReadPlace would let at= or size= overwrite the place taken from its two points.
  if (box->Kind != ControlKind::kLine) ReadPlace(line, *box);
  ReadStyle(line, *box);
  return true;
}

}  // namespace rt::report
