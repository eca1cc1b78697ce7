// Brushes, pens, rectangles, lines, arcs, polygons and paths.
#include <QLinearGradient>
#include <QPolygonF>

#include "runtime/gdiplus/gdiplus_objects.h"

namespace rt {

using namespace gdiplus;

namespace {

// Translates the stored pen into a Qt one for each stroke, so a dash style set later takes effect
// at the next draw. Qt counts dash patterns in pen widths: {3, 1} on a pen 2 wide paints 6 and
// skips 2. A width of 0 is Qt's cosmetic pen, one pixel wide under any transform.
QPen ToQPen(const Pen& pen) {
  QPen result(QBrush(ToQColor(pen.color)), pen.width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  switch (pen.dash) {
    case DashStyleDash:
      result.setDashPattern({3, 1});
      break;
    case DashStyleDot:
      result.setDashPattern({1, 1});
      break;
    case DashStyleDashDot:
      result.setDashPattern({3, 1, 1, 1});
      break;
    case DashStyleDashDotDot:
      result.setDashPattern({3, 1, 1, 1, 1, 1});
      break;
    // A solid pen keeps the Qt::SolidLine given to the constructor.
    default:
      break;
  }
  return result;
}

// Runs `draw` with a painter in shape space; InvalidParameter for unknown handles.
template <typename Draw>
GpStatus WithPainter(GpGraphics graphics, Draw&& draw) {
  Graphics* object = AllGraphics().Get(graphics);
  if (!object) return InvalidParameter;
  GraphicsPainter painter(*object);
  // A painter that is not active draws nothing and still reports Ok, so an error from here means
  // an unknown graphics handle.
  if (!painter.active()) return Ok;
  // Must come before `draw`, whose path coordinates are read in shape space.
  painter.ShapeSpace();
  draw(painter.painter());
  return Ok;
}

// The pen is looked up before any painter is made, so a bad pen handle touches nothing. An empty
// path strokes nothing and still returns Ok once both handles are known.
GpStatus Stroke(GpGraphics graphics, GpPen pen, const QPainterPath& path) {
  Pen* object = Pens().Get(pen);
  if (!object) return InvalidParameter;
  return WithPainter(graphics, [&](QPainter& painter) { painter.strokePath(path, ToQPen(*object)); });
}

// The fill rule travels inside `path`. A gradient brush keeps the coordinates it was created with,
// so the shape shows the part of the gradient it covers instead of stretching it to fit.
GpStatus Fill(GpGraphics graphics, GpBrush brush, const QPainterPath& path) {
  Brush* object = Brushes().Get(brush);
  if (!object) return InvalidParameter;
  return WithPainter(graphics, [&](QPainter& painter) { painter.fillPath(path, object->brush); });
}

// The polygon is left open here; callers close it after adding it to a path. They also check
// `points` and `count` first.
QPolygonF ToPolygon(const PointF* points, int count) {
  QPolygonF polygon;
  for (int i = 0; i < count; ++i) polygon << QPointF(points[i].x, points[i].y);
  return polygon;
}

// GDI+ angles run clockwise on screen; Qt's run counter-clockwise.
void AddArc(QPainterPath& path, const QRectF& box, float start, float sweep, bool join) {
  // Without `join` the path jumps to the arc's start. With it, arcTo draws a straight line there
  // from the current point. Both angles are negated: start 0 and sweep 90 go from the box's right
  // edge down to its bottom, which Qt calls 0 and -90.
  if (!join) path.arcMoveTo(box, -start);
  path.arcTo(box, -start, -sweep);
}

}  // namespace

// The handle is written only on success, and the brush lives in the table until GdipDeleteBrush
// removes it.
GpStatus GdipCreateSolidFill(ARGB color, GpSolidFill* brush) {
  if (!brush) return InvalidParameter;
  auto object = std::make_unique<Brush>();
  object->brush = QBrush(ToQColor(color));
  *brush = Brushes().Add(std::move(object));
  return Ok;
}

// Turns the mode into the two end points of a linear gradient and the wrap into what happens
// beyond them. Every argument is checked before a brush is added, so a failure leaves `brush`
// unwritten.
GpStatus GdipCreateLineBrushFromRect(const RectF* rect, ARGB color1, ARGB color2, LinearGradientMode mode,
                                     WrapMode wrap, GpLineGradient* brush) {
  // An empty rectangle would put both ends of a gradient on the same point or line, leaving no
  // direction to blend along.
  if (!rect || !brush || rect->width <= 0 || rect->height <= 0) return InvalidParameter;
  const QRectF box(rect->x, rect->y, rect->width, rect->height);
  QLinearGradient gradient;
  switch (mode) {
    case LinearGradientModeHorizontal:
      gradient = QLinearGradient(box.topLeft(), box.topRight());
      break;
    case LinearGradientModeVertical:
      gradient = QLinearGradient(box.topLeft(), box.bottomLeft());
      break;
    // The diagonals run from corner to corner: a box of 100 by 50 at the origin blends from (0, 0)
    // to (100, 50), with bands of equal colour square to that line.
    case LinearGradientModeForwardDiagonal:
      gradient = QLinearGradient(box.topLeft(), box.bottomRight());
      break;
    case LinearGradientModeBackwardDiagonal:
      gradient = QLinearGradient(box.topRight(), box.bottomLeft());
      break;
    default:
      return InvalidParameter;
  }
  switch (wrap) {
    case WrapModeTile:
      gradient.setSpread(QGradient::RepeatSpread);
      break;
    // The colour varies along one line only, so the three flips come to the same thing: past
    // color2 the blend runs back to color1. Plain tiling jumps to color1 at once, and clamping
    // holds the end colours.
    case WrapModeTileFlipX:
    case WrapModeTileFlipY:
    case WrapModeTileFlipXY:
      gradient.setSpread(QGradient::ReflectSpread);
      break;
    case WrapModeClamp:
      gradient.setSpread(QGradient::PadSpread);
      break;
    default:
      return InvalidParameter;
  }
  gradient.setColorAt(0, ToQColor(color1));
  gradient.setColorAt(1, ToQColor(color2));
  auto object = std::make_unique<Brush>();
  object->brush = QBrush(gradient);
  *brush = Brushes().Add(std::move(object));
  return Ok;
}

GpStatus GdipDeleteBrush(GpBrush brush) { return Brushes().Remove(brush) ? Ok : InvalidParameter; }

// Both accepted units give the same pen, since the unit is checked but not stored. A width of 0 is
// allowed.
GpStatus GdipCreatePen1(ARGB color, float width, Unit unit, GpPen* pen) {
  if (!pen || width < 0 || (unit != UnitWorld && unit != UnitPixel)) return InvalidParameter;
  auto object = std::make_unique<Pen>();
  object->color = color;
  object->width = width;
  *pen = Pens().Add(std::move(object));
  return Ok;
}

GpStatus GdipSetPenDashStyle(GpPen pen, DashStyle style) {
  // The bounds are solid and the dash styles that ToQPen has a pattern for.
  return SetInRange(Pens(), pen, &Pen::dash, style, DashStyleSolid, DashStyleDashDotDot);
}

GpStatus GdipDeletePen(GpPen pen) { return Pens().Remove(pen) ? Ok : InvalidParameter; }

GpStatus GdipFillRectangle(GpGraphics graphics, GpBrush brush, float x, float y, float width, float height) {
  QPainterPath path;
  // A rectangle without area leaves the path empty: nothing is painted, but the handles are still
  // checked and decide the status.
  if (width > 0 && height > 0) path.addRect(QRectF(x, y, width, height));
  return Fill(graphics, brush, path);
}

GpStatus GdipDrawRectangle(GpGraphics graphics, GpPen pen, float x, float y, float width, float height) {
  QPainterPath path;
  // Zero sides pass here, unlike in the fill, because an outline 10 wide and 0 high still shows as
  // a line.
  if (width >= 0 && height >= 0) path.addRect(QRectF(x, y, width, height));
  return Stroke(graphics, pen, path);
}

GpStatus GdipDrawLine(GpGraphics graphics, GpPen pen, float x1, float y1, float x2, float y2) {
  QPainterPath path(QPointF(x1, y1));
  path.lineTo(x2, y2);
  return Stroke(graphics, pen, path);
}

GpStatus GdipDrawArc(GpGraphics graphics, GpPen pen, float x, float y, float width, float height,
                     float start_angle, float sweep_angle) {
  QPainterPath path;
  // A new path's current point is the origin, so joining would draw a stray line from (0, 0) to
  // the arc.
  AddArc(path, QRectF(x, y, width, height), start_angle, sweep_angle, false);
  return Stroke(graphics, pen, path);
}

GpStatus GdipFillPolygon(GpGraphics graphics, GpBrush brush, const PointF* points, int count, FillMode mode) {
  if (!points || count < 1) return InvalidParameter;
  QPainterPath path;
  path.addPolygon(ToPolygon(points, count));
  path.closeSubpath();
  // Any mode other than winding counts as alternate. A five-pointed star drawn in one stroke has
  // its centre filled under winding and left open under odd-even.
  path.setFillRule(mode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
  return Fill(graphics, brush, path);
}

GpStatus GdipDrawPolygon(GpGraphics graphics, GpPen pen, const PointF* points, int count) {
  if (!points || count < 1) return InvalidParameter;
  QPainterPath path;
  path.addPolygon(ToPolygon(points, count));
  // Adds the edge from the last point back to the first, so that corner gets a mitre join and not
  // two flat ends.
  path.closeSubpath();
  return Stroke(graphics, pen, path);
}

GpStatus GdipCreatePath(FillMode mode, GpPath* path) {
  if (!path) return InvalidParameter;
  auto object = std::make_unique<Path>();
  // The rule is fixed at creation, and GdipFillPath hands the path on with it.
  object->path.setFillRule(mode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
  *path = Paths().Add(std::move(object));
  return Ok;
}

GpStatus GdipDeletePath(GpPath path) { return Paths().Remove(path) ? Ok : InvalidParameter; }

GpStatus GdipAddPathArc(GpPath path, float x, float y, float width, float height, float start_angle,
                        float sweep_angle) {
  Path* object = Paths().Get(path);
  if (!object) return InvalidParameter;
  // An open figure is continued with a line from its last point. A rounded rectangle therefore
  // needs just four corner arcs and a close: the joins supply three sides and the close the
  // fourth.
  AddArc(object->path, QRectF(x, y, width, height), start_angle, sweep_angle, object->figure_open);
  object->figure_open = true;
  return Ok;
}

GpStatus GdipClosePathFigure(GpPath path) {
  Path* object = Paths().Get(path);
  if (!object) return InvalidParameter;
  object->path.closeSubpath();
  // Makes the next arc start a figure of its own; otherwise a line would run into it from the
  // closed one.
  object->figure_open = false;
  return Ok;
}

GpStatus GdipFillPath(GpGraphics graphics, GpBrush brush, GpPath path) {
  Path* object = Paths().Get(path);
  if (!object) return InvalidParameter;
  // Qt fills an open figure as if it were closed, without changing the stored path.
  return Fill(graphics, brush, object->path);
}

GpStatus GdipDrawPath(GpGraphics graphics, GpPen pen, GpPath path) {
  Path* object = Paths().Get(path);
  if (!object) return InvalidParameter;
  // Open figures stay open when stroked; only GdipClosePathFigure adds the closing side.
  return Stroke(graphics, pen, object->path);
}

}  // namespace rt
