/*
 * Draws an approval stamp on a GDI+ bitmap the first time it is asked for and serves the kept PNG
 * bytes from then on. StampPicture is the way in: it calls DrawStamp, which takes the wording from
 * StampText and converts it from GBK to UTF-16 for GDI+.
 */
#include "documents/stamps.h"

#include <array>

#include "runtime/gdiplus/gdiplus.h"
#include "runtime/gdiplus/gdiplus_snapshot.h"
#include "runtime/text/gbk.h"

namespace tarvin {

namespace {

constexpr rt::ARGB kStampRed = 0xFFD01818;

std::string DrawStamp(Stamp stamp) {
  rt::GpImage image = 0;
  if (rt::GdipCreateBitmapFromScan0(kStampWidth, kStampHeight, 0, rt::PixelFormat32bppARGB, nullptr,
                                    &image) != rt::Ok)
    return {};
  rt::GpGraphics graphics = 0;
  rt::GdipGetImageGraphicsContext(image, &graphics);
  // Alpha 0 leaves the ground transparent; only the frame and the text get colour.
  rt::GdipGraphicsClear(graphics, 0x00FFFFFF);
  rt::GdipSetTextRenderingHint(graphics, rt::TextRenderingHintAntiAliasGridFit);
  rt::GpPen pen = 0;
  rt::GdipCreatePen1(kStampRed, 2, rt::UnitPixel, &pen);
  // The 2-pixel pen is centred on its path, so edges at 1, 95 and 25 keep the whole stroke inside
  // the 96 × 26 bitmap.
  rt::GdipDrawRectangle(graphics, pen, 1, 1, kStampWidth - 2, kStampHeight - 2);
  rt::GdipDeletePen(pen);

  rt::GpFontFamily family = 0;
  rt::GpFont font = 0;
  rt::GpStringFormat format = 0;
  rt::GpSolidFill brush = 0;
  rt::GdipCreateFontFamilyFromName(u"黑体", 0, &family);
  rt::GdipCreateFont(family, 15, rt::FontStyleBold, rt::UnitPixel, &font);
  rt::GdipStringFormatGetGenericTypographic(&format);
  rt::GdipSetStringFormatAlign(format, rt::StringAlignmentCenter);
  rt::GdipCreateSolidFill(kStampRed, &brush);
  const std::u16string text = rt::GbkToUtf16(StampText(stamp));
  // One line of the 15-pixel font, centred by hand: the layout's top leaves equal room above and below.
  const rt::RectF layout{0, 4, kStampWidth, 0};
  rt::GdipDrawString(graphics, text.c_str(), static_cast<int>(text.size()), font, &layout, format, brush);
  rt::GdipDeleteBrush(brush);
  rt::GdipDeleteStringFormat(format);
  rt::GdipDeleteFont(font);
  rt::GdipDeleteFontFamily(family);
  // The graphics object draws on the image, so it is released before the image is encoded and
  // disposed of.
  rt::GdipDeleteGraphics(graphics);
  std::string png = rt::ImagePngBytes(image);
  rt::GdipDisposeImage(image);
  return png;
}

}  // namespace

std::string_view StampText(Stamp stamp) {
  switch (stamp) {
    case Stamp::kFinancePending:
      return "财务待审";
    case Stamp::kWarehousePending:
      return "仓库待验";
    case Stamp::kExecuting:
      return "正在执行";
    case Stamp::kWarehouseChecked:
      return "仓库验毕";
    case Stamp::kExecuted:
      return "执行完毕";
  }
  return {};
}

const std::string& StampPicture(Stamp stamp) {
  static std::array<std::string, 5> pictures;
  // The enum value is the index: a sixth stamp needs a larger array as well as its case in
  // StampText.
  std::string& picture = pictures[static_cast<std::size_t>(stamp)];
  // An empty entry means not drawn yet, so a stamp whose bitmap could not be created is tried
  // again at the next call.
  if (picture.empty()) picture = DrawStamp(stamp);
  return picture;
}

}  // namespace tarvin
