#pragma once
// The GDI+ flat-interface subset the UI library draws with, on QPainter and QImage. Objects are
// 32-bit handles from run-time tables; an unknown or deleted handle gives InvalidParameter and
// changes nothing. Texts are UTF-16 (the library widens GBK before it calls), lengths in UTF-16
// units, -1 for a zero-terminated text. Coordinates are floats in pixels; as in GDI+, shapes are
// placed with pixel centres on whole coordinates, images and text with pixel edges on them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/gdi/types.h"

namespace rt {

using GpGraphics = HANDLE32;
using GpImage = HANDLE32;
using GpBitmap = HANDLE32;
using GpFontFamily = HANDLE32;
using GpFont = HANDLE32;
using GpStringFormat = HANDLE32;
using GpBrush = HANDLE32;
using GpSolidFill = HANDLE32;
using GpLineGradient = HANDLE32;
using GpPen = HANDLE32;
using GpPath = HANDLE32;
using GpRegion = HANDLE32;
using GpImageAttributes = HANDLE32;

enum GpStatus : int {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
  NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
  PropertyNotFound = 19,
  PropertyNotSupported = 20,
};

// ---- start-up ----
struct GdiplusStartupInput {
  std::uint32_t GdiplusVersion = 1;
  void* DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = 0;
  BOOL SuppressExternalCodecs = 0;
};
// Makes the application object text needs; `output` must be null. Never shut down.
GpStatus GdiplusStartup(std::uint32_t* token, const GdiplusStartupInput* input, void* output);

// ---- graphics ----
enum Unit : int { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2, UnitPoint = 3 };
enum SmoothingMode : int {
  SmoothingModeDefault = 0,
  SmoothingModeHighSpeed = 1,
  SmoothingModeHighQuality = 2,
  SmoothingModeNone = 3,
  SmoothingModeAntiAlias = 4,
};
enum TextRenderingHint : int {
  TextRenderingHintSystemDefault = 0,
  TextRenderingHintSingleBitPerPixelGridFit = 1,
  TextRenderingHintSingleBitPerPixel = 2,
  TextRenderingHintAntiAliasGridFit = 3,
  TextRenderingHintAntiAlias = 4,
  TextRenderingHintClearTypeGridFit = 5,
};
enum CompositingQuality : int {
  CompositingQualityDefault = 0,
  CompositingQualityHighSpeed = 1,
  CompositingQualityHighQuality = 2,
  CompositingQualityGammaCorrected = 3,
  CompositingQualityAssumeLinear = 4,
};
enum InterpolationMode : int {
  InterpolationModeDefault = 0,
  InterpolationModeLowQuality = 1,
  InterpolationModeHighQuality = 2,
  InterpolationModeBilinear = 3,
  InterpolationModeBicubic = 4,
  InterpolationModeNearestNeighbor = 5,
  InterpolationModeHighQualityBilinear = 6,
  InterpolationModeHighQualityBicubic = 7,
};
enum CombineMode : int {
  CombineModeReplace = 0,
  CombineModeIntersect = 1,
  CombineModeUnion = 2,
  CombineModeXor = 3,
  CombineModeExclude = 4,
  CombineModeComplement = 5,
};

// A graphics on a DC draws into whatever the DC holds at the time of each call (the bitmap
// selected into a memory DC, a window's surface), through the DC's origin and clip.
GpStatus GdipCreateFromHDC(HDC dc, GpGraphics* graphics);
GpStatus GdipGetImageGraphicsContext(GpImage image, GpGraphics* graphics);
GpStatus GdipDeleteGraphics(GpGraphics graphics);
GpStatus GdipSetSmoothingMode(GpGraphics graphics, SmoothingMode mode);
GpStatus GdipSetTextRenderingHint(GpGraphics graphics, TextRenderingHint hint);
GpStatus GdipSetCompositingQuality(GpGraphics graphics, CompositingQuality quality);
GpStatus GdipSetInterpolationMode(GpGraphics graphics, InterpolationMode mode);
// Sets every pixel inside the clip to `color` (no blending).
GpStatus GdipGraphicsClear(GpGraphics graphics, ARGB color);
GpStatus GdipSetClipRect(GpGraphics graphics, float x, float y, float width, float height, CombineMode mode);
GpStatus GdipSetClipPath(GpGraphics graphics, GpPath path, CombineMode mode);
GpStatus GdipResetClip(GpGraphics graphics);

// ---- brushes, pens, shapes, paths ----
enum LinearGradientMode : int {
  LinearGradientModeHorizontal = 0,
  LinearGradientModeVertical = 1,
  LinearGradientModeForwardDiagonal = 2,
  LinearGradientModeBackwardDiagonal = 3,
};
enum WrapMode : int {
  WrapModeTile = 0,
  WrapModeTileFlipX = 1,
  WrapModeTileFlipY = 2,
  WrapModeTileFlipXY = 3,
  WrapModeClamp = 4
};
enum DashStyle : int {
  DashStyleSolid = 0,
  DashStyleDash = 1,
  DashStyleDot = 2,
  DashStyleDashDot = 3,
  DashStyleDashDotDot = 4
};
enum FillMode : int { FillModeAlternate = 0, FillModeWinding = 1 };

GpStatus GdipCreateSolidFill(ARGB color, GpSolidFill* brush);
GpStatus GdipCreateLineBrushFromRect(const RectF* rect, ARGB color1, ARGB color2, LinearGradientMode mode,
                                     WrapMode wrap, GpLineGradient* brush);
GpStatus GdipDeleteBrush(GpBrush brush);
GpStatus GdipCreatePen1(ARGB color, float width, Unit unit, GpPen* pen);
GpStatus GdipSetPenDashStyle(GpPen pen, DashStyle style);
GpStatus GdipDeletePen(GpPen pen);

GpStatus GdipFillRectangle(GpGraphics graphics, GpBrush brush, float x, float y, float width, float height);
GpStatus GdipDrawRectangle(GpGraphics graphics, GpPen pen, float x, float y, float width, float height);
GpStatus GdipDrawLine(GpGraphics graphics, GpPen pen, float x1, float y1, float x2, float y2);
GpStatus GdipDrawArc(GpGraphics graphics, GpPen pen, float x, float y, float width, float height,
                     float start_angle, float sweep_angle);
GpStatus GdipFillPolygon(GpGraphics graphics, GpBrush brush, const PointF* points, int count, FillMode mode);
GpStatus GdipDrawPolygon(GpGraphics graphics, GpPen pen, const PointF* points, int count);

GpStatus GdipCreatePath(FillMode mode, GpPath* path);
GpStatus GdipDeletePath(GpPath path);
// Angles in degrees, clockwise from the x axis; consecutive arcs of one figure are joined.
GpStatus GdipAddPathArc(GpPath path, float x, float y, float width, float height, float start_angle,
                        float sweep_angle);
GpStatus GdipClosePathFigure(GpPath path);
GpStatus GdipFillPath(GpGraphics graphics, GpBrush brush, GpPath path);
GpStatus GdipDrawPath(GpGraphics graphics, GpPen pen, GpPath path);

// ---- images ----
using PixelFormat = std::int32_t;
inline constexpr PixelFormat PixelFormat8bppIndexed = 0x00030803;
inline constexpr PixelFormat PixelFormat24bppRGB = 0x00021808;
inline constexpr PixelFormat PixelFormat32bppRGB = 0x00022009;
inline constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;
inline constexpr PixelFormat PixelFormat32bppPARGB = 0x000E200B;

struct GUID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];
  friend bool operator==(const GUID&, const GUID&) = default;
};
// The time dimension of animated images.
inline constexpr GUID FrameDimensionTime = {
    0x6AEDBD6D, 0x3FB5, 0x418A, {0x83, 0xA6, 0x7F, 0x45, 0x22, 0x9D, 0xC8, 0x72}};

using PROPID = std::uint32_t;
inline constexpr PROPID PropertyTagFrameDelay = 0x5100;
inline constexpr std::uint16_t PropertyTagTypeLong = 4;
struct PropertyItem {
  PROPID id = 0;
  std::uint32_t length = 0;  // bytes of value
  std::uint16_t type = 0;
  void* value = nullptr;  // points into the caller's buffer, after this header
};

enum RotateFlipType : int {
  RotateNoneFlipNone = 0,
  Rotate90FlipNone = 1,
  Rotate180FlipNone = 2,
  Rotate270FlipNone = 3,
  RotateNoneFlipX = 4,
  Rotate90FlipX = 5,
  Rotate180FlipX = 6,
  Rotate270FlipX = 7,
};

struct Rect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};
enum ImageLockMode : std::uint32_t { ImageLockModeRead = 1, ImageLockModeWrite = 2 };
struct BitmapData {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  std::int32_t Stride = 0;
  ::rt::PixelFormat PixelFormat = 0;
  void* Scan0 = nullptr;
  std::uintptr_t Reserved = 0;
};

// Decodes PNG, JPEG, GIF (every frame with its delays) and BMP. The bytes are copied.
GpStatus GdipLoadImageFromStream(std::string_view bytes, GpImage* image);
GpStatus GdipLoadImageFromFile(const char16_t* file_name, GpImage* image);
// `scan0` may be null (a transparent bitmap); otherwise its rows are copied. Formats: 32bpp
// ARGB, PARGB and RGB.
GpStatus GdipCreateBitmapFromScan0(int width, int height, int stride, PixelFormat format, const void* scan0,
                                   GpBitmap* bitmap);
// A 32bppRGB copy of the bitmap: its alpha does not count when drawn, as with GDI bitmaps.
GpStatus GdipCreateBitmapFromHBITMAP(HBITMAP bitmap, HANDLE32 palette, GpBitmap* result);
GpStatus GdipCreateBitmapFromHICON(HICON icon, GpBitmap* result);
// A new icon (its alpha kept) from a bitmap's pixels; the caller destroys it with DestroyIcon.
GpStatus GdipCreateHICONFromBitmap(GpBitmap bitmap, HICON* icon);
GpStatus GdipCloneBitmapArea(float x, float y, float width, float height, PixelFormat format, GpBitmap source,
                             GpBitmap* clone);
GpStatus GdipDisposeImage(GpImage image);
GpStatus GdipGetImageWidth(GpImage image, UINT* width);
GpStatus GdipGetImageHeight(GpImage image, UINT* height);
GpStatus GdipGetImagePixelFormat(GpImage image, PixelFormat* format);
GpStatus GdipBitmapGetPixel(GpBitmap bitmap, int x, int y, ARGB* color);
// Frames in the time dimension: GIFs only (a single-frame GIF has 1); other images answer
// InvalidParameter with a count of 0.
GpStatus GdipImageGetFrameCount(GpImage image, const GUID* dimension, UINT* count);
GpStatus GdipImageSelectActiveFrame(GpImage image, const GUID* dimension, UINT index);
// PropertyTagFrameDelay of a GIF: one 32-bit delay per frame, in hundredths of a second.
GpStatus GdipGetPropertyItemSize(GpImage image, PROPID id, UINT* size);
GpStatus GdipGetPropertyItem(GpImage image, PROPID id, UINT size, PropertyItem* buffer);
GpStatus GdipImageRotateFlip(GpImage image, RotateFlipType type);
// The pixels of `rect` in `format` (32bpp ARGB, PARGB or RGB) in a buffer owned by the bitmap
// until UnlockBits, which writes them back when the lock mode had ImageLockModeWrite.
GpStatus GdipBitmapLockBits(GpBitmap bitmap, const Rect* rect, UINT flags, PixelFormat format,
                            BitmapData* data);
GpStatus GdipBitmapUnlockBits(GpBitmap bitmap, BitmapData* data);

// Colour matrix of image attributes: row vectors, [i][j] adds component i into component j
// (R, G, B, A, 1).
struct ColorMatrix {
  float m[5][5];
};
enum ColorAdjustType : int { ColorAdjustTypeDefault = 0, ColorAdjustTypeBitmap = 1 };
enum ColorMatrixFlags : int { ColorMatrixFlagsDefault = 0 };

GpStatus GdipCreateImageAttributes(GpImageAttributes* attributes);
GpStatus GdipSetImageAttributesColorMatrix(GpImageAttributes attributes, ColorAdjustType type, BOOL enable,
                                           const ColorMatrix* matrix, const ColorMatrix* gray_matrix,
                                           ColorMatrixFlags flags);
GpStatus GdipDisposeImageAttributes(GpImageAttributes attributes);

GpStatus GdipDrawImageRect(GpGraphics graphics, GpImage image, float x, float y, float width, float height);
// `unit` must be UnitPixel; `callback` must be null. Zero or negative sizes draw nothing.
GpStatus GdipDrawImageRectRect(GpGraphics graphics, GpImage image, float dst_x, float dst_y, float dst_width,
                               float dst_height, float src_x, float src_y, float src_width, float src_height,
                               Unit unit, GpImageAttributes attributes, void* callback, void* callback_data);

// ---- fonts ----
enum FontStyle : int {
  FontStyleRegular = 0,
  FontStyleBold = 1,
  FontStyleItalic = 2,
  FontStyleBoldItalic = 3,
  FontStyleUnderline = 4,
  FontStyleStrikeout = 8,
};
inline constexpr int LF_FACESIZE = 32;

// A family by name: 宋体, 黑体, 微软雅黑 and Tahoma map to installed fonts; any other name must
// be an installed family. Unknown names give FontFamilyNotFound, so callers fall back.
// `collection` must be 0 (the installed fonts).
GpStatus GdipCreateFontFamilyFromName(const char16_t* name, HANDLE32 collection, GpFontFamily* family);
GpStatus GdipDeleteFontFamily(GpFontFamily family);
// The name the family was made from, zero-terminated, at most LF_FACESIZE units with the zero.
GpStatus GdipGetFamilyName(GpFontFamily family, char16_t name[LF_FACESIZE], std::uint16_t language);
GpStatus GdipCreateFont(GpFontFamily family, float size, int style, Unit unit, GpFont* font);
GpStatus GdipDeleteFont(GpFont font);
// A new family handle of the font's family; the caller deletes it.
GpStatus GdipGetFamily(GpFont font, GpFontFamily* family);
// Line spacing of the font in pixels.
GpStatus GdipGetFontHeight(GpFont font, GpGraphics graphics, float* height);

// ---- string formats and text ----
enum StringAlignment : int { StringAlignmentNear = 0, StringAlignmentCenter = 1, StringAlignmentFar = 2 };
enum StringTrimming : int {
  StringTrimmingNone = 0,
  StringTrimmingCharacter = 1,
  StringTrimmingWord = 2,
  StringTrimmingEllipsisCharacter = 3,
  StringTrimmingEllipsisWord = 4,
  StringTrimmingEllipsisPath = 5,
};
enum HotkeyPrefix : int { HotkeyPrefixNone = 0, HotkeyPrefixShow = 1, HotkeyPrefixHide = 2 };
enum StringFormatFlags : int {
  StringFormatFlagsMeasureTrailingSpaces = 0x0800,
  StringFormatFlagsNoWrap = 0x1000,
  StringFormatFlagsLineLimit = 0x2000,
  StringFormatFlagsNoClip = 0x4000,
};
struct CharacterRange {
  std::int32_t First = 0;
  std::int32_t Length = 0;
};

// A new format with the generic typographic settings (near, no trimming, no hotkey prefix,
// flags LineLimit | NoClip, no padding); each call gives a handle of its own to delete.
GpStatus GdipStringFormatGetGenericTypographic(GpStringFormat* format);
GpStatus GdipCloneStringFormat(GpStringFormat format, GpStringFormat* clone);
GpStatus GdipDeleteStringFormat(GpStringFormat format);
GpStatus GdipSetStringFormatAlign(GpStringFormat format, StringAlignment align);
GpStatus GdipGetStringFormatAlign(GpStringFormat format, StringAlignment* align);
GpStatus GdipSetStringFormatTrimming(GpStringFormat format, StringTrimming trimming);
GpStatus GdipSetStringFormatHotkeyPrefix(GpStringFormat format, int prefix);
GpStatus GdipSetStringFormatFlags(GpStringFormat format, int flags);
GpStatus GdipSetStringFormatMeasurableCharacterRanges(GpStringFormat format, int count,
                                                      const CharacterRange* ranges);

// Text is laid out once by one engine for drawing and for measuring, so a measured rectangle is
// exactly where the same text, font, layout rectangle and format draw. A layout width or height
// of 0 sets no limit in that direction. A null format is the default format: trimming by
// character and a padding of 1/6 em left and right.
GpStatus GdipDrawString(GpGraphics graphics, const char16_t* text, int length, GpFont font,
                        const RectF* layout, GpStringFormat format, GpBrush brush);
GpStatus GdipMeasureString(GpGraphics graphics, const char16_t* text, int length, GpFont font,
                           const RectF* layout, GpStringFormat format, RectF* bounds, int* codepoints_fitted,
                           int* lines_filled);
// One region per measurable character range of the format: the boxes of the range's characters
// where they are drawn. InvalidParameter when a range reaches past the text.
GpStatus GdipMeasureCharacterRanges(GpGraphics graphics, const char16_t* text, int length, GpFont font,
                                    const RectF& layout, GpStringFormat format, int region_count,
                                    GpRegion* regions);

GpStatus GdipCreateRegion(GpRegion* region);
GpStatus GdipDeleteRegion(GpRegion region);
// Bounds of a region; an empty region gives (0, 0, 0, 0).
GpStatus GdipGetRegionBounds(GpRegion region, GpGraphics graphics, RectF* bounds);

}  // namespace rt
