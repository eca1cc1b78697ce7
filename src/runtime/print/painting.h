#pragma once
// Run-time internal: the one QPainter routine that draws the page model on any device. The
// painter's logical unit is a hundredth of a millimetre (kPaintScale per page unit), so fonts get
// whole pixel sizes fine enough for exact placement.
#include <QFont>
#include <QPageLayout>
#include <QPainter>

#include "runtime/print/page_model.h"

namespace rt::print {

constexpr double kPaintScale = 10;

// The font for a page font: the family through the alias table (宋体's stand-in when the name
// resolves to nothing), sized in painter units, unhinted so measures do not depend on the device.
QFont QtFontOf(const PageFont& font);
QString QtTextOf(const std::string& gbk);

void DrawPage(QPainter& painter, const Page& page);
// One item of a page (a screen draws only the items it shows).
void DrawItem(QPainter& painter, const PageItem& item);
// The logical pages of one sheet stacked from the top, each clipped to its part of the sheet, with
// the dividing lines between them when the setup asks. The painter is set up for the sheet.
void DrawSheet(QPainter& painter, const Document& document, int sheet);
// The sheet as a page layout: its size stated upright, turned when it lies across, no margins
// (pages place everything from the sheet's corner themselves).
QPageLayout SheetLayout(const PageSetup& setup);
// Scales a painter on a device of `dots_per_inch` to painter units.
void ScaleToDevice(QPainter& painter, double dots_per_inch);

}  // namespace rt::print
