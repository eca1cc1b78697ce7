// Font families through the alias table, fonts in pixels, and their line height.
#include <QFontDatabase>
#include <QFontMetricsF>
#include <array>

#include "runtime/app/app.h"
#include "runtime/gdiplus/font_alias.h"
#include "runtime/gdiplus/gdiplus_objects.h"

namespace rt {

using namespace gdiplus;

namespace {

// The names the UI asks for, each with the installed families that stand in for it, best first.
// The system's own Windows family is tried first in case it is installed; WenQuanYi Micro Hei is
// the CJK font every machine has, so Chinese text always renders.
struct Alias {
  const char16_t* name;
  std::array<const char16_t*, 3> candidates;
};
constexpr Alias kAliases[] = {
    {u"宋体", {u"SimSun", u"WenQuanYi Micro Hei", nullptr}},
    {u"黑体", {u"SimHei", u"WenQuanYi Micro Hei", nullptr}},
    {u"微软雅黑", {u"Microsoft YaHei", u"WenQuanYi Micro Hei", nullptr}},
    {u"Tahoma", {u"Tahoma", u"DejaVu Sans", u"WenQuanYi Micro Hei"}},
    // Printouts ask for these; Debian's AR PL Kai and Ming fonts stand in for them.
    {u"仿宋", {u"FangSong", u"AR PL UMing CN", u"WenQuanYi Micro Hei"}},
    {u"楷体_GB2312", {u"KaiTi_GB2312", u"AR PL UKai CN", u"WenQuanYi Micro Hei"}},
    {u"楷体", {u"KaiTi", u"AR PL UKai CN", u"WenQuanYi Micro Hei"}},
};

QString WithoutSpaces(QString name) { return name.remove(QLatin1Char(' ')); }

// The installed family of that name (case-insensitive), or an empty text. Settings files keep
// font names with every space removed, so "DejaVuSerif" still finds "DejaVu Serif".
QString InstalledFamily(const QString& name) {
  const QStringList families = QFontDatabase::families();
  for (const QString& family : families) {
    if (family.compare(name, Qt::CaseInsensitive) == 0) return family;
  }
  const QString bare = WithoutSpaces(name);
  if (bare.isEmpty()) return QString();
  for (const QString& family : families) {
    if (WithoutSpaces(family).compare(bare, Qt::CaseInsensitive) == 0) return family;
  }
  return QString();
}

QString ResolveFamily(const QString& name) {
  for (const Alias& alias : kAliases) {
    if (name.compare(QString::fromUtf16(alias.name), Qt::CaseInsensitive) != 0) continue;
    for (const char16_t* candidate : alias.candidates) {
      if (!candidate) break;
      const QString found = InstalledFamily(QString::fromUtf16(candidate));
      if (!found.isEmpty()) return found;
    }
    return QString();
  }
  return InstalledFamily(name);
}

GpStatus AddFamily(const FontFamily& family, GpFontFamily* out) {
  *out = Families().Add(std::make_unique<FontFamily>(family));
  return Ok;
}

}  // namespace

std::u16string ResolveFontFamily(std::u16string_view name) {
  EnsureApplication();
  const QString asked = QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size())).trimmed();
  if (asked.isEmpty()) return std::u16string();
  return ResolveFamily(asked).toStdU16String();
}

GpStatus GdipCreateFontFamilyFromName(const char16_t* name, HANDLE32 collection, GpFontFamily* family) {
  if (!name || !family || collection != 0) return InvalidParameter;
  *family = 0;
  EnsureApplication();
  const QString asked = QString::fromUtf16(name).trimmed();
  if (asked.isEmpty()) return FontFamilyNotFound;
  const QString actual = ResolveFamily(asked);
  if (actual.isEmpty()) return FontFamilyNotFound;
  return AddFamily(FontFamily{asked, actual}, family);
}

GpStatus GdipDeleteFontFamily(GpFontFamily family) {
  return Families().Remove(family) ? Ok : InvalidParameter;
}

GpStatus GdipGetFamilyName(GpFontFamily family, char16_t name[LF_FACESIZE], std::uint16_t language) {
  (void)language;
  FontFamily* object = Families().Get(family);
  if (!object || !name) return InvalidParameter;
  const QString text = object->name.left(LF_FACESIZE - 1);
  std::copy(text.utf16(), text.utf16() + text.size(), name);
  name[text.size()] = 0;
  return Ok;
}

GpStatus GdipCreateFont(GpFontFamily family, float size, int style, Unit unit, GpFont* font) {
  FontFamily* object = Families().Get(family);
  if (!object || !font || !(size > 0) || size > 4096) return InvalidParameter;
  float pixels = 0;
  switch (unit) {
    case UnitWorld:
    case UnitPixel:
      pixels = size;
      break;
    case UnitPoint:
      pixels = size * 96.f / 72.f;
      break;
    default:
      return InvalidParameter;
  }
  EnsureApplication();
  auto result = std::make_unique<Font>();
  result->family = *object;
  result->size = pixels;
  result->style = style;
  QFont& qfont = result->qfont;
  qfont.setFamilies({object->actual});
  qfont.setPixelSize(std::max(1, qRound(pixels)));
  qfont.setBold(style & FontStyleBold);
  qfont.setItalic(style & FontStyleItalic);
  qfont.setUnderline(style & FontStyleUnderline);
  qfont.setStrikeOut(style & FontStyleStrikeout);
  // Unhinted outlines keep measuring independent of the device drawn on.
  qfont.setHintingPreference(QFont::PreferNoHinting);
  *font = Fonts().Add(std::move(result));
  return Ok;
}

GpStatus GdipDeleteFont(GpFont font) { return Fonts().Remove(font) ? Ok : InvalidParameter; }

GpStatus GdipGetFamily(GpFont font, GpFontFamily* family) {
  Font* object = Fonts().Get(font);
  if (!object || !family) return InvalidParameter;
  return AddFamily(object->family, family);
}

GpStatus GdipGetFontHeight(GpFont font, GpGraphics graphics, float* height) {
  Font* object = Fonts().Get(font);
  if (!object || !height || (graphics != 0 && !AllGraphics().Contains(graphics))) return InvalidParameter;
  *height = static_cast<float>(QFontMetricsF(object->qfont).lineSpacing());
  return Ok;
}

}  // namespace rt
