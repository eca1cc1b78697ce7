/*
 * Keeps what the viewer shows, apart from any window. Build fetches the report, Arrange applies
 * the user's arrangement, and the result is laid out for the screen; each change of the
 * arrangement repeats the last two steps from the same fetched build without running the report
 * again. Callers use row numbers as fetched and column numbers as defined, while the layout, the
 * texts and the arranged grid go by position on screen. The functions here translate between the
 * two, and mixing them up picks the wrong row or column once something is sorted or moved.
 */
#include "runtime/report/viewer/viewer_content.h"

#include <algorithm>

#include "runtime/text/text.h"

namespace rt::report {
namespace {

// The right and bottom edges are outside, so a point on the line between two rows belongs to the
// lower one only. A box without height never matches.
bool Contains(const print::Rect& box, double x, double y) {
  return box.height > 0 && x >= box.x && x < box.Right() && y >= box.y && y < box.Bottom();
}

void AppendCsvField(std::string& out, const std::string& text) {
  // Only a field with a comma, a quote or a line break is quoted; quotes inside are doubled, so
  // a"b becomes "a""b".
  if (text.find_first_of(",\"\r\n") == std::string::npos) {
    out += text;
    return;
  }
  out += '"';
  // Going byte by byte is sound for GBK text: the second byte of a character is 0x40 or higher and
  // can't be mistaken for a quote, comma or line break.
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

void ViewerContent::SetReport(Report* report) {
  Clear();
  report_ = report;
  // The weak pointer tells whether the report still exists. With no report it is empty, counts as
  // expired, and CurrentReport gives nullptr.
  report_alive_ = report ? report->Lifetime() : std::weak_ptr<const void>();
  names_.clear();
  arrangement_ = ViewArrangement();
}

Report* ViewerContent::CurrentReport() const { return report_alive_.expired() ? nullptr : report_; }

bool ViewerContent::Build() {
  Report* report = CurrentReport();
  if (!report) {
    Clear();
    return false;
  }
  std::shared_ptr<const ReportSnapshot> build = report->Build();
  // The report gave no build: the former one, its arrangement and the selection all stay.
  if (!build) return false;
  build_ = std::move(build);
  std::vector<std::string> names = ColumnNames(*build_);
  // The arrangement refers to columns by number, so it only holds while the names are the same in
  // the same order. This must be settled before ArrangeAndLayOut uses it.
  if (names != names_) {
    names_ = std::move(names);
    arrangement_ = ViewArrangement();
  }
  ArrangeAndLayOut();
  // The selection is a fetched row number, so it survives sorting. With row 7 selected and only
  // five rows after a refresh, it is dropped.
  if (selected_ >= RowCount()) selected_ = -1;
  return true;
}

// Leaves names_ and arrangement_ alone, so stopping and starting the same report brings back the
// user's order and sorting.
void ViewerContent::Clear() {
  build_.reset();
  arranged_ = ArrangedBuild();
  display_of_.clear();
  screen_ = ScreenLayout();
  texts_.reset();
  selected_ = -1;
}

void ViewerContent::ArrangeAndLayOut() {
  arranged_ = Arrange(build_, arrangement_);
  // The inverse of arranged_.records: records {2,0,1} give display_of_ {1,2,0}, so fetched row 0
  // stands second on screen.
  display_of_.assign(arranged_.records.size(), -1);
  for (std::size_t display = 0; display < arranged_.records.size(); ++display)
    display_of_[arranged_.records[display]] = static_cast<int>(display);
  screen_ = arranged_.snapshot ? LayOutScreenByStrips(*arranged_.snapshot) : ScreenLayout();
  // The cached texts follow the arranged order and would be wrong after a change; Texts makes them
  // again when next needed.
  texts_.reset();
}

int ViewerContent::RowCount() const { return static_cast<int>(arranged_.records.size()); }

// Returns true only when the selection really changed, which lets the caller decide whether there
// is anything to announce.
bool ViewerContent::Select(int row) {
  if (row < 0 || row >= RowCount()) row = -1;
  if (row == selected_) return false;
  selected_ = row;
  return true;
}

int ViewerContent::DisplayOf(int row) const { return row >= 0 && row < RowCount() ? display_of_[row] : -1; }

int ViewerContent::RowAtDisplay(int display) const {
  return display >= 0 && display < RowCount() ? arranged_.records[display] : -1;
}

int ViewerContent::ColumnCount() const { return static_cast<int>(arranged_.columns.size()); }

bool ViewerContent::ShownByReport(int column) const {
  // Asks the fetched build, not the arranged copy, where columns the user left out are hidden too.
  // Without a grid ColumnCount is 0, so the range test also guards the access to Grid.
  return build_ && column >= 0 && column < ColumnCount() && build_->definition.Grid->Columns[column].Visible;
}

bool ViewerContent::LeftOut(int column) const {
  return column >= 0 && column < static_cast<int>(arrangement_.left_out.size()) &&
         arrangement_.left_out[column];
}

std::string ViewerContent::ColumnTitle(int column) const {
  const auto at = std::find(arranged_.columns.begin(), arranged_.columns.end(), column);
  if (at == arranged_.columns.end()) return std::string();
  const std::size_t position = at - arranged_.columns.begin();
  // The titles are in arranged order, hence the search for the column's position first.
  const GridTexts& texts = Texts();
  return position < texts.titles.size() ? texts.titles[position] : std::string();
}

bool ViewerContent::SortBy(int column, bool descending) {
  if (!build_) return false;
  // A column that shows no field can't be sorted by. The range test comes first, so FieldOfColumn
  // gets only existing columns.
  if (column >= 0 && (column >= ColumnCount() || build_->definition.Grid->FieldOfColumn(column) < 0))
    return false;
  arrangement_.sort_column = column < 0 ? -1 : column;
  // The fetched order has no direction, so descending is reset together with the column.
  arrangement_.descending = column >= 0 && descending;
  ArrangeAndLayOut();
  return true;
}

bool ViewerContent::MoveColumn(int column, int position) {
  if (!build_ || column < 0 || column >= ColumnCount()) return false;
  std::vector<int> order = arranged_.columns;
  // The column is taken out first, so position counts among the remaining ones: moving column 0 of
  // {0,1,2,3} to position 2 gives {1,2,0,3}. The find can't fail, since arranged_.columns holds
  // each column once.
  order.erase(std::find(order.begin(), order.end(), column));
  position = std::clamp(position, 0, static_cast<int>(order.size()));
  order.insert(order.begin() + position, column);
  if (order == arranged_.columns) return false;
  arrangement_.order = std::move(order);
  ArrangeAndLayOut();
  return true;
}

bool ViewerContent::LeaveOut(int column, bool left_out) {
  if (!build_ || column < 0 || column >= ColumnCount()) return false;
  // The list starts empty and gets its full size here, new entries meaning not left out.
  arrangement_.left_out.resize(ColumnCount(), false);
  if (arrangement_.left_out[column] == left_out) return true;
  if (left_out) {
    int shown = 0;
    // Counts the other columns that would still show; with none left the request is refused.
    for (int c = 0; c < ColumnCount(); ++c) shown += ShownByReport(c) && !LeftOut(c) && c != column ? 1 : 0;
    if (shown == 0) return false;
  }
  arrangement_.left_out[column] = left_out;
  ArrangeAndLayOut();
  return true;
}

print::Rect ViewerContent::RowPlace(int row) const {
  const int display = DisplayOf(row);
  return display >= 0 && display < static_cast<int>(screen_.rows.size()) ? screen_.rows[display]
                                                                         : print::Rect{};
}

print::Rect ViewerContent::TitlePlace(int column) const {
  const auto at = std::find(arranged_.columns.begin(), arranged_.columns.end(), column);
  if (at == arranged_.columns.end() || screen_.titles.empty()) return print::Rect{};
  const std::size_t position = at - arranged_.columns.begin();
  // A column with no width is not on screen and has no place.
  if (position >= screen_.column_width.size() || screen_.column_width[position] <= 0) return print::Rect{};
  // Only the first title strip is used, and the place spans its whole height.
  const print::Rect& titles = screen_.titles.front();
  return print::Rect{screen_.column_left[position], titles.y, screen_.column_width[position], titles.height};
}

int ViewerContent::RowAt(double x, double y) const {
  for (std::size_t display = 0; display < screen_.rows.size(); ++display)
    if (Contains(screen_.rows[display], x, y)) return arranged_.records[display];
  return -1;
}

int ViewerContent::TitleAt(double x, double y) const {
  for (const print::Rect& titles : screen_.titles) {
    if (!Contains(titles, x, y)) continue;
    for (std::size_t position = 0; position < screen_.column_width.size(); ++position) {
      const double left = screen_.column_left[position];
      if (screen_.column_width[position] > 0 && x >= left && x < left + screen_.column_width[position])
        return arranged_.columns[position];
    }
  }
  return -1;
}

// The result counts the columns other than the dragged one, just as MoveColumn expects. With three
// columns 100 wide, dragging column 0 to x = 180 passes the middle of column 1 (150) but not that
// of column 2 (250), so the result is 1 and the order becomes {1,0,2}.
int ViewerContent::DropPosition(int column, double x) const {
  // Before the first shown column (the dragged one aside) whose middle lies right of x.
  int position = 0;
  for (std::size_t k = 0; k < arranged_.columns.size(); ++k) {
    if (arranged_.columns[k] == column) continue;
    const double width = k < screen_.column_width.size() ? screen_.column_width[k] : 0;
    if (width > 0 && screen_.column_left[k] + width / 2 > x) return position;
    // Columns without width are counted too, because the position refers to all columns; they just
    // can't be the one to stop at.
    ++position;
  }
  return position;
}

// Positions in the arranged grid, leaving out columns hidden by the report as well as by the user;
// Find and Csv use them to index the texts.
std::vector<int> ViewerContent::ShownPositions() const {
  std::vector<int> shown;
  if (!arranged_.snapshot || !arranged_.snapshot->definition.Grid) return shown;
  const DetailGrid& grid = *arranged_.snapshot->definition.Grid;
  for (std::size_t k = 0; k < grid.Columns.size(); ++k)
    if (grid.Columns[k].Visible) shown.push_back(static_cast<int>(k));
  return shown;
}

const GridTexts& ViewerContent::Texts() const {
  if (!texts_) texts_ = arranged_.snapshot ? TextsOfGrid(*arranged_.snapshot) : GridTexts();
  return *texts_;
}

int ViewerContent::Find(std::string_view text) const {
  const int count = RowCount();
  if (text.empty() || count == 0) return -1;
  const GridTexts& texts = Texts();
  const std::vector<int> shown = ShownPositions();
  // Starts below the selected row in screen order and comes to that row last: with five rows and
  // the fourth selected, the order of display indexes is 4, 0, 1, 2, 3.
  const int start = selected_ >= 0 ? DisplayOf(selected_) + 1 : 0;
  for (int i = 0; i < count; ++i) {
    const int display = (start + i) % count;
    for (int position : shown)
      if (FindText(texts.cells[display][position], text, 1, true) != 0) return arranged_.records[display];
  }
  return -1;
}

// Writes the titles and then the rows as sorted on screen, shown columns only. Each line ends in
// \r\n, the last one too.
std::string ViewerContent::Csv() const {
  std::string out;
  if (!arranged_.snapshot) return out;
  const GridTexts& texts = Texts();
  const std::vector<int> shown = ShownPositions();
  auto line = [&](const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (i > 0) out += ',';
      AppendCsvField(out, cells[shown[i]]);
    }
    out += "\r\n";
  };
  line(texts.titles);
  for (const std::vector<std::string>& row : texts.cells) line(row);
  return out;
}

std::string ViewerContent::Title() const {
  // While a build is shown, its own title counts, even if the report's title has changed since;
  // the report is asked only when nothing shows.
  if (arranged_.snapshot) return arranged_.snapshot->definition.Title;
  const Report* report = CurrentReport();
  return report ? report->Definition().Title : std::string();
}

}  // namespace rt::report
