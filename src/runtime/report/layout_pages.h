#pragma once
// Run-time internal: places the flow on pages. Each page gets the page header, the report
// headers due on it, what repeats at its top (titles, continuing group headers, the page group's
// header), the elements that fit, blank rows when the grid fills its pages, the page group's
// footer, the report footers due on it and the page footer at the bottom.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "runtime/print/output.h"
#include "runtime/report/layout_render.h"
#include "runtime/report/layout_types.h"

namespace rt::report::layout {

struct PageGeometry {
  double paper_width = 2100, page_height = 2970;              // the logical page
  double left = 200, top = 150, right = 1900, bottom = 2820;  // the content area
};

// Where the main grid's rows and column titles went (the viewer control hit-tests them).
struct GridPlaces {
  std::vector<print::Rect> rows;    // per main record; empty when it was not placed
  std::vector<print::Rect> titles;  // every place the column titles show
  std::vector<int> pages;           // per main record, the page its row is on (-1 when none)
  // Per column of the grid: its left edge from the grid's and its width (0 when not shown).
  std::vector<double> column_x, column_width;
};

class Paginator {
 public:
  // A merged column cell still open: its text and the rows it spans so far.
  struct Merge {
    const GridInstance* grid = nullptr;
    int column = 0;
    int level = 0;
    int run = -1;
    double x = 0, top = 0, bottom = 0;
    std::string text;
  };
  // What a page opens with: enough to lay that page out again without the pages before it. What
  // repeats and whether the grid is open follow from the flow up to the element; merged cells
  // still open do not (and are rarely there).
  struct PageStart {
    int page = 0;               // its index
    std::uint32_t element = 0;  // the element of the flow it opened at (the flow's size: after it)
    std::vector<Merge> merges;
  };

  Paginator(GridInstance& main, const PageGeometry& geometry, TextCache& cache, print::Document& document,
            std::vector<Deferred>& deferred);
  // Notes the places of the main grid's rows and titles while running.
  void NotePlaces(GridPlaces* places);
  // Draws only what shows between `top` and `bottom` of the page (page units): everything is still
  // placed, but what lies outside costs no texts and no items.
  void DrawOnly(double top, double bottom) {
    window_top_ = top;
    window_bottom_ = bottom;
  }
  // Called with each page's index as soon as the page is complete (nothing is placed on it after).
  void OnPageClosed(std::function<void(int)> closed) { page_closed_ = std::move(closed); }
  // Called as each page is about to open, with where it starts.
  void OnPageOpened(std::function<void(PageStart&&)> opened) { page_opened_ = std::move(opened); }
  // The lowest point reached on the last page.
  double Bottom() const { return std::max(y_, lowest_); }
  void Run(const std::vector<Element>& flow);
  // Goes on from a page start an earlier run of the same flow noted, the pages before it left
  // empty, and stops as soon as page `last` is complete (-1: runs to the end).
  void RunFrom(const std::vector<Element>& flow, const PageStart& start, int last = -1);
  // Per page, the first record of the main grid on it (-1 when none), for group page numbers.
  const std::vector<int>& FirstRecords() const { return first_records_; }

 private:
  void Go(const std::vector<Element>& flow, std::size_t begin, int last);
  void EndRepeat(const Element& end);
  void NewPage();
  void ClosePage(bool last);
  void OpenGridArea();
  void CloseSlot(bool page_end);
  void BreakSlotOrPage();
  void FillBlankRows();
  double AvailableBottom() const;
  // The height of the report footers printed once, after the last rows.
  double OnceFootersHeight() const;
  double SlotX() const;
  double ElementX(const Element& element) const;
  double HeightOf(const Element& element);
  void Place(const Element& element, double height);
  void PlaceRow(const Element& element, double height, bool drawn);
  bool Shows(double top, double bottom) const;
  void FlushMerges(const GridInstance* grid);
  void OpenSegment(const GridInstance* grid);
  void CloseSegments(const GridInstance* grid);
  void PlaceRepeats();
  void PlacePageBand(const Band& band, double y, int record);
  int SlotCount() const;
  bool CountsAsRow(const Element& element) const;
  void NoteRecords(const Element& element);
  RenderTarget Target();
  void NotePlace(const Element& element, double x, double height);
  // The element's parameters, grown to its stage (the last stage made is kept).
  ParamValues ParamsOf(const Element& element);

  GridInstance& main_;
  const PageGeometry geometry_;
  TextCache& cache_;
  print::Document& document_;
  std::vector<Deferred>& deferred_;
  std::vector<int> first_records_;

  bool grid_active_ = false;
  bool placed_ = false;   // something besides what repeats was placed since the last break
  int next_record_ = -1;  // the main record the flow continues with
  std::vector<int> all_records_;
  double y_ = 0;
  double grid_top_ = 0;
  double lowest_ = 0;        // the lowest point used by the slots of this page
  double fill_reserve_ = 0;  // room blank rows leave for the footers printed once after the grid
  int slot_ = 0;
  int rows_in_slot_ = 0;
  // Grids with rows in this slot and where their segment began: each gets its frame when the
  // slot closes or the grid ends.
  std::vector<std::pair<const GridInstance*, double>> segments_;
  std::vector<int> page_records_;
  std::vector<Element> repeats_;
  std::vector<Merge> merges_;
  GridPlaces* places_ = nullptr;
  double window_top_ = -1e300, window_bottom_ = 1e300;
  std::function<void(int)> page_closed_;
  std::function<void(PageStart&&)> page_opened_;
  std::size_t element_ = 0;  // the element being placed
  const GridInstance* stage_grid_ = nullptr;
  int stage_ = -1;
  ParamValues stage_params_;
};

// The sheet and the logical page's content area a printer setup gives.
void SetUpSheet(const PrinterSetup& printer, print::PageSetup* setup);
PageGeometry GeometryOf(const PrinterSetup& printer, const print::PageSetup& setup);

// A snapshot made ready for layout (its grids prepared, its flow of elements built), which can
// be laid out again and again: a long screen page is drawn a strip at a time.
class PreparedLayout {
 public:
  // `shown` limits the grid to the columns of one part across (empty: all).
  PreparedLayout(const ReportSnapshot& snapshot, const PageGeometry& geometry,
                 const std::vector<bool>& shown);
  PreparedLayout(const PreparedLayout&) = delete;
  PreparedLayout& operator=(const PreparedLayout&) = delete;

  // One layout on pages of the geometry. `places`, when given, gets where the main grid went;
  // with `window` (top, bottom), only what shows there is drawn; `bottom` gets the lowest point
  // reached on the last page.
  print::Document Run(const PageGeometry& geometry, const print::PageSetup& setup,
                      GridPlaces* places = nullptr, const std::pair<double, double>* window = nullptr,
                      double* bottom = nullptr);
  // The same pages handed to `put` one at a time as each is complete: a first run places
  // everything and draws nothing, to count the pages (told to `put` as their total); the second
  // draws, and each page leaves as soon as its page numbers are filled in.
  void RunByPage(const PageGeometry& geometry, const print::PageSetup& setup, const print::PageSink& put);
  // The first run alone: per page, the first main record on it (-1 when none); `starts`, when
  // given, gets where each page opens.
  std::vector<int> CountPages(const PageGeometry& geometry, std::vector<Paginator::PageStart>* starts);
  // Page `start.page` alone, laid out from its start; `first_records` are the count's.
  print::Page LayOutPage(const PageGeometry& geometry, const print::PageSetup& setup,
                         const std::vector<int>& first_records, const Paginator::PageStart& start);

 private:
  const ReportSnapshot& snapshot_;
  TextCache cache_;
  std::vector<std::unique_ptr<GridInstance>> instances_;
  std::vector<Element> flow_;
};

// A layout whose pages are made one at a time, in any order: the first run counts the pages and
// notes where each opens (about 40 bytes a page), and a page asked for is laid out from its
// start. The snapshot must outlive it.
class PagedLayout {
 public:
  PagedLayout(const ReportSnapshot& snapshot, const PageGeometry& geometry, const print::PageSetup& setup,
              const std::vector<bool>& shown);
  int PageCount() const { return static_cast<int>(starts_.size()); }
  // An empty page outside the pages.
  print::Page PageAt(int index);

 private:
  PreparedLayout prepared_;
  const PageGeometry geometry_;
  const print::PageSetup setup_;
  std::vector<Paginator::PageStart> starts_;
  std::vector<int> first_records_;
};

// One layout of a snapshot on pages of that geometry; `shown` limits the grid to the columns of
// one part across (empty: all). `places`, when given, gets where the main grid went.
print::Document LayOutOnce(const ReportSnapshot& snapshot, const PageGeometry& geometry,
                           const print::PageSetup& setup, const std::vector<bool>& shown,
                           GridPlaces* places = nullptr);

}  // namespace rt::report::layout
