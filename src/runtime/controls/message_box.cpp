// The run time's standard message box and input box, made of the run time's own form and
// controls and run in the modal loop that announces their text, icon and buttons.
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>

#include "runtime/controls/basic_controls.h"
#include "runtime/controls/control_core.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/modal_internal.h"
#include "runtime/controls/text_entry.h"
#include "runtime/win/system.h"
#include "runtime/win/window.h"

namespace rt {
namespace {

struct BoxButton {
  const char* caption;
  int answer;
};

// The low three bits of `flags` choose the set: 0x45 & 0x7 is 5, which gives 重试 and 取消. A value
// with no case of its own gets 确定 alone, so the list is never empty, and ShowMessageBox relies on
// that when it focuses the first button.
std::vector<BoxButton> ButtonsOf(int flags) {
  switch (flags & 0x7) {
    case kBoxOkCancel:
      return {{"确定", kAnswerOk}, {"取消", kAnswerCancel}};
    case 2:
      return {{"终止(&A)", 3}, {"重试(&R)", 4}, {"忽略(&I)", 5}};
    case kBoxYesNoCancel:
      return {{"是(&Y)", kAnswerYes}, {"否(&N)", kAnswerNo}, {"取消", kAnswerCancel}};
    case kBoxYesNo:
      return {{"是(&Y)", kAnswerYes}, {"否(&N)", kAnswerNo}};
    case 5:
      return {{"重试(&R)", 4}, {"取消", kAnswerCancel}};
    case kBoxConfirmCancel:
      return {{"确认", kAnswerOk}, {"取消", kAnswerCancel}};
    default:
      return {{"确定", kAnswerOk}};
  }
}

// What Esc and the close button answer: 取消 when the box has it, 确定 in a box of 确定 alone,
// nothing (the box stays) otherwise.
int EscapeAnswer(const std::vector<BoxButton>& buttons) {
  for (const BoxButton& button : buttons)
    if (button.answer == kAnswerCancel) return kAnswerCancel;
  // 0 stands for no answer: a box of 是 and 否 has two buttons and no 取消, so Esc does nothing there.
  return buttons.size() == 1 ? buttons.front().answer : 0;
}

QPixmap IconPixmap(int icon) {
  QStyle::StandardPixmap which;
  switch (icon) {
    case kBoxCritical:
      which = QStyle::SP_MessageBoxCritical;
      break;
    case kBoxQuestion:
      which = QStyle::SP_MessageBoxQuestion;
      break;
    case kBoxExclamation:
      which = QStyle::SP_MessageBoxWarning;
      break;
    case kBoxInformation:
      which = QStyle::SP_MessageBoxInformation;
      break;
    default:
      return QPixmap();
  }
  return QApplication::style()->standardIcon(which).pixmap(32, 32);
}

constexpr int kMargin = 14;
constexpr int kButtonWidth = 76;
constexpr int kButtonHeight = 26;
constexpr int kGap = 8;

// The modal part both boxes share: Enter answers through the focused button (or the first),
// Esc and the close button through the escape answer.
struct BoxRun {
  // Declared before `buttons`, so the button objects are destroyed first, while the form object
  // still exists.
  Form form;
  std::vector<std::unique_ptr<Button>> buttons;
  // 0 until something answers; the kMayClose handler reads 0 as a close that no button asked for.
  int result = 0;
  int escape = 0;

  // `right` is the right edge of the whole group. Two buttons in a row with `right` at 200 start
  // at 200 - 2 * 84 + 8 = 40 and 124, the second ending at 200. The click handlers keep `this`, so
  // a BoxRun must stay where it is once it has buttons.
  void AddButtons(const std::vector<BoxButton>& specs, int right, int top, bool stacked) {
    int x = right - static_cast<int>(specs.size()) * (kButtonWidth + kGap) + kGap;
    for (std::size_t i = 0; i < specs.size(); ++i) {
      auto button = std::make_unique<Button>();
      const int bx = stacked ? right - kButtonWidth : x;
      const int by = stacked ? top + static_cast<int>(i) * (kButtonHeight + kGap) : top;
      button->Create(form.Handle(), "按钮" + std::to_string(i + 1), bx, by, kButtonWidth, kButtonHeight,
                     specs[i].caption);
      // Copied for the handler, because `specs` may be a temporary that is gone after this call,
      // as it is in InputBox.
      const int answer = specs[i].answer;
      button->On(Event::kClick, [this, answer] { Answer(answer); });
      buttons.push_back(std::move(button));
      x += kButtonWidth + kGap;
    }
  }

  // The result is stored before the form closes: the kMayClose handler would otherwise find 0 and
  // refuse the close or put the escape answer in its place.
  void Answer(int answer) {
    result = answer;
    form.Close();
  }

  void BindKeys() {
    form.SetKeyPreview(true);
    form.On(Event::kKeyDown, [this](ControlEvent& key) {
      if (key.key == static_cast<int>(VK_ESCAPE) && escape != 0) {
        key.key = 0;
        Answer(escape);
      } else if (key.key == static_cast<int>(VK_RETURN) && key.shift == 0 && !buttons.empty()) {
        key.key = 0;
        // The first button is the default, but a focused one wins, so Enter on a focused 取消
        // cancels.
        Button* target = buttons.front().get();
        for (const auto& button : buttons)
          if (button->HasFocus()) target = button.get();
        target->Click();
      }
    });
    // With a result the close goes through. Without one it counts as Esc: refused when the box has
    // no escape answer, else answered with it.
    form.On(Event::kMayClose, [this](ControlEvent& close) {
      if (result != 0) return;
      if (escape == 0)
        close.cancel = true;
      else
        result = escape;
    });
  }

  // A script's answer comes first, since the loop then ends without any button having set
  // `result`. A loop abandoned or cut short by quitting gives the escape answer, or kAnswerCancel
  // even in a box without 取消, so the caller isn't handed 0.
  int Run(ModalLoop details) {
    const controls::ModalOutcome outcome = controls::RunModal(form.Handle(), std::move(details));
    if (outcome.answered) return outcome.answer;
    if (outcome.ended && result == 0) return escape != 0 ? escape : kAnswerCancel;
    return result;
  }
};

FormOptions BoxOptions(int width, int height, HWND owner, bool topmost) {
  FormOptions options;
  options.width = width;
  options.height = height;
  options.border = FormBorder::kFixed;
  options.min_button = false;
  options.max_button = false;
  // An owner that is no longer a window is dropped and the form made without one.
  options.owner = IsWindow(owner) ? owner : 0;
  options.topmost = topmost;
  return options;
}

}  // namespace

namespace {

// `text` is `shown` in GBK, as the caller gave it.
int ShowMessageBox(const QString& shown, const std::string& text, int flags, std::string_view title,
                   HWND owner) {
  const std::vector<BoxButton> specs = ButtonsOf(flags);
  const int icon = flags & 0x70;
  const QString qt_text = QString(shown).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const QFontMetrics metrics(controls::DefaultControlFont());
  // Wraps at 420 pixels; the height of 4000 only leaves room to measure in. The form is then sized
  // from the result.
  const QRect text_size = metrics.boundingRect(QRect(0, 0, 420, 4000), Qt::TextWordWrap, qt_text);
  const int icon_room = icon != 0 ? 32 + kMargin : 0;
  const int buttons_width = static_cast<int>(specs.size()) * (kButtonWidth + kGap) - kGap;
  // The widest of three needs: a text 100 wide with an icon takes 14 + 46 + 100 + 14 = 174, one
  // button takes 76 + 28 = 104, so the minimum of 200 decides.
  const int width =
      std::max({kMargin + icon_room + text_size.width() + kMargin, buttons_width + 2 * kMargin, 200});
  const int body = std::max(text_size.height(), icon != 0 ? 32 : 0);
  const int height = kMargin + body + kMargin + kButtonHeight + kMargin;

  BoxRun run;
  run.escape = EscapeAnswer(specs);
  // 0 tells the caller that no box was shown.
  if (!run.form.Create("标准消息框", title, BoxOptions(width, height, owner, flags & kBoxTopmost))) return 0;
  PictureBox picture;
  if (icon != 0) {
    picture.Create(run.form.Handle(), "图标", kMargin, kMargin, 32, 32);
    if (auto* label = controls::WidgetOf<QLabel>(picture.Handle())) label->setPixmap(IconPixmap(icon));
  }
  Label message;
  message.Create(run.form.Handle(), "内容", kMargin + icon_room, kMargin, text_size.width() + 4, body, text);
  // Turning the GBK text back and comparing shows whether GBK lost a character. If it did, the
  // label is given the full text directly, and the loop's description carries it as UTF-8 as well.
  const bool beyond_gbk = controls::ToQt(text) != shown;
  if (auto* label = controls::WidgetOf<QLabel>(message.Handle()); label && beyond_gbk)
    label->setText(qt_text);
  // Passes the right edge that centres the row: 200 wide with two buttons (160) gives 180, so 20
  // pixels stay free on either side.
  run.AddButtons(specs, width - (width - buttons_width) / 2, height - kMargin - kButtonHeight, false);
  run.BindKeys();
  run.buttons.front()->SetFocus();
  if (icon != 0) MessageBeep(static_cast<UINT>(icon));
  ModalLoop details;
  details.title = std::string(title);
  details.text = text;
  if (beyond_gbk) details.utf8_text = shown.toStdString();
  details.icon = icon;
  for (const BoxButton& spec : specs) details.buttons.emplace_back(spec.caption);
  return run.Run(std::move(details));
}

}  // namespace

// Both forms come from the same GBK text, so the label keeps what Create gave it.
int StandardMessageBox(std::string_view text, int flags, std::string_view title, HWND owner) {
  return ShowMessageBox(controls::ToQt(text), std::string(text), flags, title, owner);
}

// For text that GBK may not hold: the GBK form still goes to the label and the loop's description,
// and the box has no owner.
int controls::MessageBoxWithText(const QString& text, int flags, std::string_view title) {
  return ShowMessageBox(text, controls::FromQt(text), flags, title, 0);
}

InputBoxResult InputBox(std::string_view prompt, std::string_view title, std::string_view initial,
                        InputKind kind, HWND owner, const FieldDeclaration& reaches) {
  constexpr int kWidth = 360;
  // Three margins: left of the prompt, between it and the buttons, and right of the buttons. 360 -
  // 42 - 76 leaves 242.
  constexpr int kPromptWidth = kWidth - 3 * kMargin - kButtonWidth;
  const QFontMetrics metrics(controls::DefaultControlFont());
  const QRect prompt_size =
      metrics.boundingRect(QRect(0, 0, kPromptWidth, 4000), Qt::TextWordWrap, controls::ToQt(prompt));
  // At least 2 * 26 + 8 = 60, so the two stacked buttons fit beside a short prompt and above the
  // edit box.
  const int prompt_height = std::max(prompt_size.height(), 2 * kButtonHeight + kGap);
  const int height = kMargin + prompt_height + kGap + 24 + kMargin;

  BoxRun run;
  run.escape = kAnswerCancel;
  if (!run.form.Create("输入框", title, BoxOptions(kWidth, height, owner, false))) return {};
  Label message;
  message.Create(run.form.Handle(), "提示", kMargin, kMargin, kPromptWidth, prompt_height, prompt);
  EditOptions options;
  options.kind = kind == InputKind::kWholeNumber ? EditKind::kWholeNumber
                 : kind == InputKind::kMasked    ? EditKind::kPassword
                                                 : EditKind::kText;
  options.max_length = reaches.Limit();
  EditBox edit;
  edit.Create(run.form.Handle(), "输入", kMargin, kMargin + prompt_height + kGap, kWidth - 2 * kMargin, 24,
              initial, options);
  edit.SetFieldBinding(reaches);
  // Stacked at the right: x is 346 - 76 = 270, 14 past the prompt's end at 256, and the second
  // button sits 34 below the first.
  run.AddButtons({{"确定", kAnswerOk}, {"取消", kAnswerCancel}}, kWidth - kMargin, kMargin, true);
  run.BindKeys();  // Enter in the edit box confirms: no button has the focus then
  edit.SelectAll();
  edit.SetFocus();
  std::string typed(initial);
  bool fits_gbk = true;
  // The text is read as the form is destroyed, because the edit box's window goes with it and
  // can't be asked once Run has returned.
  run.form.On(Event::kDestroyed, [&edit, &typed, &fits_gbk] {
    typed = edit.Text();
    fits_gbk = edit.TextFitsGbk();
  });
  ModalLoop details;
  details.title = std::string(title);
  details.text = std::string(prompt);
  details.buttons = {"确定", "取消"};
  const int answer = run.Run(std::move(details));
  // Any other answer, whether from 取消, Esc or an abandoned loop, gives the same empty result as a
  // form that couldn't be made.
  if (answer != kAnswerOk) return {};
  return InputBoxResult{true, typed, fits_gbk};
}

}  // namespace rt
