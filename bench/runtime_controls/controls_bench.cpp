// The run time's forms and controls against the same Qt widgets made directly, in the same run:
// a form of 200 controls made, filled and destroyed, and a combo box refilled with 5,000 GBK texts.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "runtime/app/app.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/text/gbk.h"

namespace {

// The application, off screen unless a display is asked for.
void StartQt() {
  // The final 0 keeps a value already set in the environment. Qt chooses its platform when the
  // application object is constructed, so this must come before the next call.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  rt::EnsureApplication();
}

constexpr int kControls = 200;  // 40 of each of five kinds

// The same GBK text serves as a control's name and as its caption, on the run time's side and on
// the Qt side.
std::string Caption(int i) { return "控件" + std::to_string(i); }

using rt::HWND;

// A control made on `parent` at (x, y), 76 x 24, with the extra arguments of its Create.
template <typename C, typename... Extra>
std::unique_ptr<C> Made(HWND parent, const std::string& name, int x, int y, const Extra&... extra) {
  // The caller owns the control. It comes back as its own type, so a caller can still use that
  // type's methods before storing it as a plain rt::Control.
  auto control = std::make_unique<C>();
  control->Create(parent, name, x, y, 76, 24, extra...);
  return control;
}

// Objects released with deleteLater wait for an event loop, and these benchmarks run none. Sending
// the events here, for all receivers, frees such objects within the pass instead of letting them
// pile up over the iterations.
void DeleteWhatWasDestroyed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

void BM_FormOfControls(benchmark::State& state) {
  StartQt();
  for (auto _ : state) {
    rt::Form form;
    form.Create("窗体", "窗体", {.width = 800, .height = 600});
    std::vector<std::unique_ptr<rt::Control>> controls;
    controls.reserve(kControls);
    for (int i = 0; i < kControls; ++i) {
      // Ten controls to a row, in steps of 80 by 28. The last one, i = 199, is at (720, 532) and
      // ends at (796, 556), inside the 800 x 600 form.
      const int x = (i % 10) * 80, y = (i / 10) * 28;
      const std::string name = Caption(i);
      const HWND parent = form.Handle();
      // The kinds take turns in the same order as in BM_QtWidgetsDirectly. Keep the two switches
      // alike, or the times no longer compare like with like.
      switch (i % 5) {
        case 0:
          controls.push_back(Made<rt::Label>(parent, name, x, y, name));
          break;
        case 1:
          controls.push_back(Made<rt::EditBox>(parent, name, x, y, name));
          break;
        case 2:
          controls.push_back(Made<rt::Button>(parent, name, x, y, name));
          break;
        case 3: {
          auto combo = Made<rt::ComboBox>(parent, name, x, y);
          // A combo box takes no caption in Create, so its text goes in as a single item.
          combo->AddItem(name);
          controls.push_back(std::move(combo));
          break;
        }
        default:
          controls.push_back(Made<rt::CheckBox>(parent, name, x, y, name));
          break;
      }
    }
    // The controls go first, while their parent window still exists, then the form, and last
    // whatever deletions were put off. All three are part of the timed pass.
    controls.clear();
    form.Destroy();
    DeleteWhatWasDestroyed();
  }
}
BENCHMARK(BM_FormOfControls)->Unit(benchmark::kMillisecond);

void BM_QtWidgetsDirectly(benchmark::State& state) {
  StartQt();
  for (auto _ : state) {
    auto* window = new QWidget;
    window->resize(800, 600);
    for (int i = 0; i < kControls; ++i) {
      const QRect place((i % 10) * 80, (i / 10) * 28, 76, 24);
      // The conversion from GBK is inside the loop, so it counts towards this time. It is done
      // once per widget and serves both the text and the object name.
      const QString text = QString::fromStdU16String(rt::GbkToUtf16(Caption(i)));
      QWidget* widget = nullptr;
      switch (i % 5) {
        case 0:
          widget = new QLabel(text, window);
          break;
        case 1:
          widget = new QLineEdit(text, window);
          break;
        case 2:
          widget = new QPushButton(text, window);
          break;
        case 3: {
          auto* combo = new QComboBox(window);
          combo->addItem(text);
          widget = combo;
          break;
        }
        default:
          widget = new QCheckBox(text, window);
          break;
      }
      widget->setObjectName(text);
      widget->setGeometry(place);
    }
    // The window owns the widgets made on it, so this one delete destroys all 200 at once and no
    // deferred deletion has to be sent.
    delete window;
  }
}
BENCHMARK(BM_QtWidgetsDirectly)->Unit(benchmark::kMillisecond);

constexpr int kItems = 5000;

std::vector<std::string> PartyNames() {
  std::vector<std::string> names;
  for (int i = 0; i < kItems; ++i) names.push_back("客户" + std::to_string(i) + "服装鞋帽商行");
  return names;
}

void BM_ComboRefilled(benchmark::State& state) {
  StartQt();
  const std::vector<std::string> names = PartyNames();
  rt::Form form;
  form.Create("窗体", "窗体");
  rt::ComboBox combo;
  combo.Create(form.Handle(), "组合框1", 10, 10, 200, 24);
  for (auto _ : state) {
    // Clearing is timed with the filling. The first pass clears an empty box, each later one a box
    // of 5,000 items.
    combo.Clear();
    for (const std::string& name : names) combo.AddItem(name);
  }
}
BENCHMARK(BM_ComboRefilled)->Unit(benchmark::kMillisecond);

void BM_ComboRefilledAtOnce(benchmark::State& state) {
  StartQt();
  const std::vector<std::string> names = PartyNames();
  rt::Form form;
  form.Create("窗体", "窗体");
  rt::ComboBox combo;
  combo.Create(form.Handle(), "组合框1", 10, 10, 200, 24);
  // The whole list goes over in one call, where BM_ComboRefilled makes 5,000 calls of AddItem.
  for (auto _ : state) combo.SetItems(names);
}
BENCHMARK(BM_ComboRefilledAtOnce)->Unit(benchmark::kMillisecond);

void BM_QComboBoxFilled(benchmark::State& state) {
  StartQt();
  QStringList texts;
  // Here the texts are converted before the timing starts, so the loop measures the Qt combo box
  // alone, without the cost of GBK.
  for (const std::string& name : PartyNames())
    texts.push_back(QString::fromStdU16String(rt::GbkToUtf16(name)));
  QWidget window;
  // The window on the stack is the parent and deletes the combo box when the function returns.
  auto* combo = new QComboBox(&window);
  for (auto _ : state) {
    combo->clear();
    for (const QString& text : texts) combo->addItem(text);
  }
}
BENCHMARK(BM_QComboBoxFilled)->Unit(benchmark::kMillisecond);

}  // namespace
