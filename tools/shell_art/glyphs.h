#pragma once
// The symbols of the panel icons, each drawn in a 100 x 100 box with the two inks of effects.h.
#include "shell_art/canvas.h"

namespace art {

using Glyph = void (*)(Canvas&);

namespace glyphs {

// Business areas.
void Storefront(Canvas& c);
void Shirt(Canvas& c);
void PlainShirt(Canvas& c);  // the product's mark
void BarChart(Canvas& c);
void ContactCard(Canvas& c);
void People(Canvas& c);
void YuanCoin(Canvas& c);
void Database(Canvas& c);

// Trading.
void Cart(Canvas& c);
void Truck(Canvas& c);
void Parcel(Canvas& c);
void CashRegister(Canvas& c);

// Goods.
void Warehouse(Canvas& c);
void PriceTagEntry(Canvas& c);
void ClipboardEntry(Canvas& c);
void GiftBox(Canvas& c);

// Statistics.
void RisingBars(Canvas& c);
void PieChart(Canvas& c);
void Percent(Canvas& c);
void LineChart(Canvas& c);

// Parties, people and pay.
void Customer(Canvas& c);
void Factory(Canvas& c);
void Wallet(Canvas& c);
void IdBadge(Canvas& c);
void Banknotes(Canvas& c);

// Books.
void Voucher(Canvas& c);
void OpenBook(Canvas& c);
void ReportSheet(Canvas& c);
void Gear(Canvas& c);

// Data.
void ArchiveBox(Canvas& c);
void Wrench(Canvas& c);
void TrashCan(Canvas& c);
void Exchange(Canvas& c);

// The windows' command tiles.
void NewSheet(Canvas& c);
void EditSheet(Canvas& c);
void DeleteSheet(Canvas& c);
void Printer(Canvas& c);
void PrinterSettings(Canvas& c);
void Magnifier(Canvas& c);
void Columns(Canvas& c);
void PrintedTable(Canvas& c);
void NextArrow(Canvas& c);

// A tile without a command.
void Blank(Canvas& c);

}  // namespace glyphs
}  // namespace art
