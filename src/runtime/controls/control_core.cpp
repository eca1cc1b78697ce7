// The registry of controls behind their handles, adoption of widgets, events, and the text,
// colour, font and picture conversions at the edge to Qt.
#include "runtime/controls/control_core.h"

#include <iconv.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QKeySequence>
#include <QTimer>
#include <unordered_map>

#include "runtime/app/app.h"
#include "runtime/controls/open_edits.h"
#include "runtime/controls/text_entry.h"
#include "runtime/gdiplus/gdiplus.h"
#include "runtime/gdiplus/gdiplus_objects.h"
#include "runtime/text/gbk.h"
#include "runtime/win/window_internal.h"

namespace rt::controls {
namespace {

// Keeps one ControlCore per window handle in a map that lives as long as the process, and converts
// texts, colours, fonts and positions between the run time's GBK side and Qt. AdoptControl hands a
// widget to the window layer and RegisterCore files its core; ControlProc drops it again through
// ForgetCore when the window is destroyed. Events, change causes and mnemonic clicks find their
// control here. A handler may destroy its control, so a core pointer taken before Fire must be
// looked up again with CoreOf afterwards.
std::unordered_map<HWND, std::unique_ptr<ControlCore>>& Cores() {
  static auto* cores =
      new std::unordered_map<HWND, std::unique_ptr<ControlCore>>;  // lives as long as the process
  return *cores;
}

const char* ClassNameOf(Kind kind) {
  // Indexed by the number of the Kind, so the order must match the enum exactly: Kind::kEdit is 10
  // and picks "RtEdit". A new kind needs its name at the same place.
  static const char* const kNames[] = {
      "RtForm",     "RtLabel",     "RtButton",  "RtSuperButton", "RtCheckBox", "RtRadioButton", "RtGroupBox",
      "RtPanel",    "RtHyperlink", "RtPicture", "RtEdit",        "RtRichText", "RtList",        "RtTickList",
      "RtCombo",    "RtTree",      "RtTabs",    "RtTabPage",     "RtSplitter", "RtToolbar",     "RtStatusBar",
      "RtProgress", "RtDate",      "RtColour",  "RtTimer",       "RtComponent"};
  return kNames[static_cast<int>(kind)];
}

void RegisterControlClass(const char* name) {
  WNDCLASSEXA window_class;
  // CS_DBLCLKS asks for double-click messages, from which ControlProc raises kDoubleClick.
  window_class.style = CS_DBLCLKS;
  window_class.lpfnWndProc = ControlProcHandle();
  window_class.lpszClassName = name;
  window_class.hCursor = LoadCursorA(0, IDC_ARROW);
  window_class.hbrBackground = COLOR_BTNFACE + 1;
  RegisterClassExA(&window_class);  // the first registration stays
}

}  // namespace

ControlCore* CoreOf(HWND hwnd) {
  if (hwnd == 0) return nullptr;
  auto it = Cores().find(hwnd);
  // A core may still be filed while its window is already gone, so both are checked. The pointer
  // stays owned by the map and is valid only until ForgetCore.
  return it == Cores().end() || !IsWindow(hwnd) ? nullptr : it->second.get();
}

void ForgetCore(HWND hwnd) { Cores().erase(hwnd); }

HWND FormOfMenu(const FormMenu* menu) {
  if (menu == nullptr) return 0;
  for (const auto& [hwnd, core] : Cores())
    if (core->form_state && core->form_state->menu == menu && IsWindow(hwnd)) return hwnd;
  return 0;
}

void EnsureControls() {
  static bool ready = false;
  if (ready) return;
  // Set before the calls below, so that a nested call during the start returns at once instead of
  // starting again.
  ready = true;
  EnsureApplication();
  InstallInputGate();
  InstallEntryGateHook();
  // Every control shows the system's control font. As the program's default it reaches each widget
  // without a font change of its own (a combo box would build its list at once on one).
  QApplication::setFont(DefaultControlFont());
}

ControlCore* RegisterCore(HWND hwnd, HWND form, Kind kind, std::string_view name, QWidget* widget) {
  EnsureControls();
  auto core = std::make_unique<ControlCore>();
  core->hwnd = hwnd;
  // A form passes 0 and becomes its own form, so comparing core->form finds the form together with
  // its controls.
  core->form = form != 0 ? form : hwnd;
  core->kind = kind;
  core->name = std::string(name);
  core->widget = widget;
  if (widget) widget->setObjectName(ToQt(name));
  ControlCore* raw = core.get();
  // The map holds the core by pointer, so `raw` stays valid when the map grows. A core still filed
  // under the same handle is destroyed here.
  Cores()[hwnd] = std::move(core);
  return raw;
}

HWND AdoptControl(QWidget* widget, HWND parent, std::string_view name, Kind kind, int x, int y, int width,
                  int height) {
  if (!widget) return 0;
  EnsureControls();
  const char* class_name = ClassNameOf(kind);
  RegisterControlClass(class_name);
  widget->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
  widget->setAttribute(Qt::WA_NoMousePropagation);  // a press on a control is not one on its form
  const HWND form = FormOf(parent);
  const HWND hwnd = win::AdoptWidget(widget, parent, class_name, ControlProcHandle());
  // Nothing has been registered yet at this point, so a failed adoption leaves no core behind.
  if (hwnd == 0) return 0;
  RegisterCore(hwnd, form, kind, name, widget);
  return hwnd;
}

void RouteControlInput(HWND hwnd, QWidget* part) { win::RouteWidgetInput(part, hwnd); }

// Runs the first non-empty handler bound to the event and stops there. The handler's answers (key,
// cancel) come back to the caller in `record`.
bool Fire(HWND hwnd, Event event, ControlEvent& record) {
  ControlCore* core = CoreOf(hwnd);
  if (!core) return false;
  for (const auto& [bound, handler] : core->handlers) {
    if (bound != event || !handler) continue;
    // The copy keeps the callable alive when the core and its handler list vanish during the call.
    // For the same reason the loop returns right after it and never steps on.
    const EventHandler call = handler;  // the handler may destroy the control
    record.source = hwnd;
    call(record);
    return true;
  }
  return false;
}

// The record is dropped here, so a handler's key or cancel has no effect. Use the other form for
// events that can be answered.
bool Fire(HWND hwnd, Event event) {
  ControlEvent record;
  return Fire(hwnd, event, record);
}

bool HasHandler(HWND hwnd, Event event) {
  ControlCore* core = CoreOf(hwnd);
  if (!core) return false;
  for (const auto& [bound, handler] : core->handlers)
    if (bound == event && handler) return true;
  return false;
}

ProgramChange::ProgramChange(HWND hwnd) : hwnd_(hwnd) {
  // A counter rather than a flag, so scopes may nest: with two open it is 2, and the inner one's
  // end leaves 1, still a program change.
  if (ControlCore* core = CoreOf(hwnd_)) ++core->program_change;
}
ProgramChange::~ProgramChange() {
  // Looked up afresh, because the control may have been destroyed within the scope.
  if (ControlCore* core = CoreOf(hwnd_)) --core->program_change;
}

bool IsProgramChange(HWND hwnd) {
  ControlCore* core = CoreOf(hwnd);
  return core && core->program_change > 0;
}

int ChangeCause(HWND hwnd) {
  ControlCore* core = CoreOf(hwnd);
  // The program's own change wins over recent input: a value set in a ProgramChange scope during a
  // click reports kCauseProgram. Without recent input input_cause is 0, which is kCauseProgram
  // too.
  if (!core || core->program_change > 0) return kCauseProgram;
  return core->input_cause;
}

namespace {

// GBK straight to UTF-16 with a converter of the thread's own: lists fill with thousands of texts.
// Text that does not convert cleanly takes the run time's general route (its "?" rule).
struct ThreadConverter {
  // The byte order is named, so no byte order mark is written and the units fit a little-endian
  // QString as they are.
  iconv_t cd = iconv_open("UTF-16LE", "GBK");
  ~ThreadConverter() {
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
};

bool FastToQt(std::string_view gbk, QString* out) {
  thread_local const ThreadConverter thread_converter;
  const iconv_t converter = thread_converter.cd;
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  out->resize(static_cast<qsizetype>(gbk.size()));  // never more UTF-16 units than GBK bytes
  char* in = const_cast<char*>(gbk.data());
  std::size_t in_left = gbk.size();
  char* dst = reinterpret_cast<char*>(out->data());
  std::size_t dst_left = gbk.size() * 2;
  // Resets the converter, which may still hold state from an earlier text that failed halfway.
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  if (iconv(converter, &in, &in_left, &dst, &dst_left) == static_cast<std::size_t>(-1) || in_left != 0)
    return false;
  // Unused bytes give the real length: a one-byte letter and a two-byte character are 3 bytes, so
  // 6 are reserved, 4 written and 2 left, and (6 - 2) / 2 keeps 2 units.
  out->truncate(static_cast<qsizetype>((gbk.size() * 2 - dst_left) / 2));
  return true;
}

}  // namespace

QString ToQt(std::string_view gbk) {
  QString text;
  if (gbk.empty()) return text;
  if (FastToQt(gbk, &text)) return text;
  // Builds a new string, so whatever the failed fast route left in `text` is dropped.
  return QString::fromStdU16String(GbkToUtf16(gbk));
}
std::string FromQt(const QString& text) { return Utf16ToGbk(text.toStdU16String()); }

QColor ToQColor(Colour colour) {
  // Red sits in the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue. The top byte is
  // ignored, so kNoColour would come out white; test for it before converting.
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

Colour FromQColor(const QColor& colour) {
  // Alpha is dropped and the top byte stays 0, so the result can never equal kNoColour.
  return static_cast<Colour>(colour.red()) | (static_cast<Colour>(colour.green()) << 8) |
         (static_cast<Colour>(colour.blue()) << 16);
}

QFont ToQFont(const FontSpec& spec) {
  EnsureApplication();
  QString family = ToQt(spec.name);
  GpFontFamily handle = 0;
  // The lookup resolves the asked name to the installed family. When it fails, the asked name
  // stays and Qt chooses. The name is copied out before the family handle is deleted.
  if (GdipCreateFontFamilyFromName(GbkToUtf16(spec.name).c_str(), 0, &handle) == Ok) {
    if (const gdiplus::FontFamily* resolved = gdiplus::Families().Get(handle)) family = resolved->actual;
    GdipDeleteFontFamily(handle);
  }
  QFont font(family);
  // Qt accepts only sizes above zero, so 0 or less becomes 9 points.
  font.setPointSizeF(spec.size > 0 ? spec.size : 9);
  font.setBold(spec.bold);
  font.setItalic(spec.italic);
  font.setUnderline(spec.underline);
  font.setStrikeOut(spec.strikeout);
  return font;
}

FontSpec FromQFont(const QFont& font) {
  FontSpec spec;
  // This is the resolved family, which may differ from the name ToQFont was given.
  spec.name = FromQt(font.family());
  spec.size = font.pointSizeF();
  spec.bold = font.bold();
  spec.italic = font.italic();
  spec.underline = font.underline();
  spec.strikeout = font.strikeOut();
  return spec;
}

QFont DefaultControlFont() {
  static const QFont font = ToQFont(FontSpec{});
  return font;
}

int Utf16PositionOfByte(std::string_view gbk, int byte_offset) {
  int position = 0;
  std::size_t i = 0;
  // Each GBK character counts as one position: in a text of one-, two- and one-byte characters,
  // offset 3 gives 2. An offset inside a character counts that character whole, so 2 also gives 2;
  // a negative offset gives 0, one past the end the full count.
  while (i < gbk.size() && static_cast<int>(i) < byte_offset) {
    i += GbkCharLength(gbk, i);
    ++position;
  }
  return position;
}

int BytePositionOfUtf16(const QString& text, int position) {
  // Measures the GBK bytes of the text left of the position: position 2 in a text of a one-byte
  // and a two-byte character gives 3. Positions past the end give the whole length.
  return static_cast<int>(FromQt(text.left(std::max(position, 0))).size());
}

QImage ImageFromBytes(std::string_view bytes) {
  if (bytes.empty()) return QImage();
  return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
}

void DropMnemonicShortcut(QWidget* widget) {
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setShortcut(QKeySequence());
}

namespace {

// The letter after the first single "&" of a caption, upper case; 0 when none.
int MnemonicOf(const QString& caption) {
  // Stops one short of the end, so a trailing "&" with no letter after it is no mnemonic.
  for (int i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] == u'&') {
      // A double "&" shows a plain ampersand. Both are skipped, so "A&&B &Copy" yields C and not
      // B.
      ++i;
      continue;
    }
    return caption[i + 1].toUpper().unicode();
  }
  return 0;
}

}  // namespace

bool ClickMnemonic(HWND form, int virtual_key) {
  // Virtual keys of letters and digits equal their upper-case character codes, so they compare
  // directly with what MnemonicOf returns.
  if (!((virtual_key >= 'A' && virtual_key <= 'Z') || (virtual_key >= '0' && virtual_key <= '9')))
    return false;
  for (const auto& [hwnd, core] : Cores()) {
    if (core->form != form || !IsWindow(hwnd)) continue;
    auto* button = qobject_cast<QAbstractButton*>(core->widget.data());
    if (!button || !button->isVisible() || !button->isEnabled()) continue;
    if (MnemonicOf(button->text()) != virtual_key) continue;
    // The click may run handlers that make or destroy controls and so change the map; returning at
    // once keeps the loop from using it again.
    button->click();
    return true;
  }
  return false;
}

}  // namespace rt::controls

namespace rt {

using controls::CoreOf;

HWND FindControl(HWND form, std::string_view name) {
  HWND found = 0;
  for (const auto& [hwnd, core] : controls::Cores()) {
    // Forms are passed over, so a form that bears the searched name is never returned.
    if (core->kind == controls::Kind::kForm || core->name != name || !IsWindow(hwnd)) continue;
    // On the form itself or inside one of its containers (a nested form counts as its own).
    if (core->form != form) continue;
    if (found == 0 || hwnd < found) found = hwnd;  // the oldest: an original before its copies
  }
  return found;
}

HWND FormOf(HWND control) {
  HWND top = control;
  // Climbs from the control itself through its parents to the first form. With no form on the way,
  // it ends at the first window without WS_CHILD, or at the last one reached; 0 gives 0.
  for (HWND h = control; h != 0 && IsWindow(h);) {
    if (controls::ControlCore* core = CoreOf(h); core && core->kind == controls::Kind::kForm) return h;
    top = h;
    if (!(GetWindowLongA(h, GWL_STYLE) & WS_CHILD)) break;
    h = GetParent(h);
  }
  return top;
}

}  // namespace rt
