#include "ui/core/ui_message_box.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "runtime/controls/busy.h"
#include "runtime/win/modal_loop.h"
#include "runtime/win/system.h"
#include "runtime/win/window.h"
#include "ui/core/builtin_images.h"
#include "ui/core/gdip_image.h"
#include "ui/core/menu_window_host.h"
#include "ui/core/module_routines.h"
#include "ui/core/standard_box.h"
#include "ui/core/ui_instance.h"
#include "ui/core/ui_model.h"
#include "ui/core/ui_picture.h"

namespace tarvin::ui {

namespace {

constexpr int kBoxWidth = 320;
constexpr int kBoxHeight = 150;
constexpr char kIconProperty[] = "msg_wnd";
// Buttons' distances from the right edge after a resize, slot 1 first.
constexpr int kLayoutOffsets[] = {85, 165, 245};

struct ButtonSpec {
  const char* caption;
  std::int32_t result;
};

// The buttons of a kind, slot 1 (rightmost) first.
std::vector<ButtonSpec> ButtonsOfKind(std::int32_t kind) {
  switch (kind) {
    case kBoxConfirm:
      return {{"确认", kAnswerConfirm}};
    case kBoxCancelConfirm:
      return {{"取消", kAnswerCancel}, {"确认", kAnswerConfirm}};
    case kBoxAbortRetryIgnore:
      return {{"放弃", kAnswerAbort}, {"重试", kAnswerRetry}, {"忽略", kAnswerIgnore}};
    case kBoxCancelNoYes:
      return {{"取消", kAnswerCancel}, {"否", kAnswerNo}, {"是", kAnswerYes}};
    case kBoxNoYes:
      return {{"否", kAnswerNo}, {"是", kAnswerYes}};
    case kBoxCancelRetry:
      return {{"取消", kAnswerCancel}, {"重试", kAnswerRetry}};
    default:
      return {};
  }
}

// The variant box notes no owner on its label, so it gives none back here: its call does that.
rt::HWND OwnerOf(MessageBoxState& box) {
  return static_cast<rt::HWND>(std::strtoul(box.label.Tag().c_str(), nullptr, 10));
}

int ButtonBottomGap(const MessageBoxState& box) { return box.variant ? 35 : 36; }

// Measures the text unwrapped and grows the box (kept centred on the screen) and the text rectangle
// to hold it. The box has no upper limit: a long line widens it beyond the screen.
void FitText(UiLibraryInstance& ui, rt::HWND window, std::string_view text, int& width, int& height,
             rt::RectF& text_rect) {
  const UiWindowRecord* record = WindowRecord(ui, FindWindowIndex(ui, window));
  if (record == nullptr) return;
  const float margin_x = kBoxWidth - text_rect.width;
  const float margin_y = kBoxHeight - text_rect.height;
  rt::RectF bounds{};
  MeasureText(record->composition_graphics, text, ui.ui_font, 0, rt::RectF{0, 0, 0, 0}, bounds);
  const int screen_width = rt::GetSystemMetrics(rt::SM_CXSCREEN);
  const int screen_height = rt::GetSystemMetrics(rt::SM_CYSCREEN);
  auto centre = [&] {
    rt::MoveWindow(window, (screen_width - width) / 2, (screen_height - height) / 2, width, height,
                   rt::FALSE);
  };
  if (bounds.width > text_rect.width) {
    width = static_cast<int>(bounds.width + margin_x);
    centre();
    text_rect.width = bounds.width + 10;
  }
  if (bounds.height > text_rect.height) {
    height = static_cast<int>(bounds.height + margin_y);
    centre();
    text_rect.height = bounds.height + 5;
  }
  if (bounds.height < 30) text_rect.y += 4;
}

// An owner that is a hosted window lends the box a copy of its skin and its theme colour, unless
// it is a skin window (background mode 1).
// The variant box takes the skin image only, and its theme colour from that image.
void TakeOwnerSkin(UiLibraryInstance& ui, MessageBoxState& box, rt::HWND owner) {
  const auto skin = static_cast<rt::GpImage>(rt::SendMessageA(owner, kMsgGetSkinImage, 0, 0));
  const auto theme =
      box.variant ? 0 : static_cast<rt::COLORREF>(rt::SendMessageA(owner, kMsgGetThemeColour, 0, 0));
  const std::int32_t mode = HostValue(ui, FindWindowIndex(ui, owner), &UiHost::background_mode);
  if ((skin == 0 && theme == 0) || mode == 1) return;
  if (skin != 0) {
    rt::UINT w = 0, h = 0;
    rt::PixelFormat format = 0;
    rt::GdipGetImageWidth(skin, &w);
    rt::GdipGetImageHeight(skin, &h);
    rt::GdipGetImagePixelFormat(skin, &format);
    rt::GpBitmap copy = 0;
    rt::GdipCloneBitmapArea(0, 0, static_cast<float>(w), static_cast<float>(h), format, skin, &copy);
    box.host->SkinImageHandle(copy);
  }
  SetBackgroundOptions background;
  if (!box.variant) {
    // The repaint below shows the mode.
    box.host->background_mode = mode;
    background.colour = theme;
  }
  box.host->SetBackground(background);
}

// Marks the box's call as returned, however it returns.
struct RunningMark {
  explicit RunningMark(MessageBoxState& box) : box(box) { box.running = true; }
  ~RunningMark() { box.running = false; }
  MessageBoxState& box;
};

}  // namespace

MessageBoxState::MessageBoxState(UiLibraryInstance& ui)
    : host(ui.options().menu_window_host && ui.menu_host_module != nullptr
               ? std::make_unique<MenuWindowHost>(ui, *ui.menu_host_module)
               : std::make_unique<WindowHost>(ui)),
      buttons{std::make_unique<UiButton>(ui), std::make_unique<UiButton>(ui), std::make_unique<UiButton>(ui)},
      label(ui),
      variant(ui.options().message_box_variant) {}

rt::RectF MessageBoxIconCell(std::int32_t icon) {
  float x = 0;
  switch (icon) {
    case kIconWarning:
      x = 40;
      break;
    case kIconQuestion:
      x = 80;
      break;
    case kIconInformation:
      x = 120;
      break;
    case kIconSuccess:
      x = 160;
      break;
    default:
      break;
  }
  return rt::RectF{x, 0, 40, 40};
}

std::int32_t ShowMessageBox(UiLibraryInstance& ui, rt::HWND owner, std::string_view text,
                            const MessageBoxOptions& options) {
  if (!ui.options().has_message_box) return ShowInStandardBox(owner, text, options);
  // Boxes whose call has returned and whose window is gone are done with; a box still open after
  // its loop ended (the application quit) keeps its objects while its window lives.
  std::erase_if(ui.message_boxes, [](const auto& b) { return !b->running && !rt::IsWindow(b->window); });
  MessageBoxState& box = *ui.message_boxes.emplace_back(std::make_shared<MessageBoxState>(ui));
  const RunningMark running(box);

  int width = kBoxWidth, height = kBoxHeight;
  rt::RectF text_rect = options.icon != 0 ? rt::RectF{85, 43, 200, 50} : rt::RectF{30, 43, 260, 50};
  const rt::HWND window = rt::CreateWindowExA(
      rt::WS_EX_TOPMOST | rt::WS_EX_APPWINDOW, ui.options().window_class.c_str(), options.title.c_str(),
      box.variant ? rt::WS_POPUP | rt::WS_SYSMENU : rt::WS_POPUP | rt::WS_BORDER | rt::WS_SYSMENU,
      (rt::GetSystemMetrics(rt::SM_CXSCREEN) - width) / 2,
      (rt::GetSystemMetrics(rt::SM_CYSCREEN) - height) / 2, width, height, owner, 0, 0, nullptr);
  if (window == 0) return box.result;
  box.window = window;
  if (owner != 0 && !box.variant)
    rt::SendMessageA(window, rt::WM_SETICON, rt::ICON_SMALL, GetWindowIcon(owner));
  rt::SetPropA(window, kIconProperty, static_cast<rt::HANDLE32>(options.icon));

  box.host->OnPaintBackground(
      [inset = box.variant ? 7 : 6](std::int32_t w, std::int32_t graphics, std::int32_t, std::int32_t bw,
                                    std::int32_t bh) { DrawMessageBoxIcon(w, graphics, bw, bh, inset); });
  box.host->OnResized(
      [&box](std::int32_t, std::int32_t bw, std::int32_t bh) { LayoutMessageBoxButtons(box, bw, bh); });
  // A layered box of fixed size with a close button and caption text; its elements change look
  // without fading.
  WindowHostAttachOptions attach;
  attach.theme_colour = 0xFF8800;
  attach.frame_bits = kFrameCaptionText | kFrameCloseButton;
  attach.alpha = 170;
  attach.element_fades = 0;
  attach.fixed_size = 1;
  attach.skin_stretch = box.variant ? 1 : 0;
  box.host->Attach(window, attach);
  box.host->OnClick([&ui, &box](std::int32_t w, std::int32_t key, std::int32_t, std::int32_t kind) {
    return OnMessageBoxButton(ui, box, w, key, kind);
  });
  // A class procedure of the message box handles Esc itself.
  const bool class_closes = ui.options().message_box_class_procedure;
  if (!class_closes) {
    box.host->OnKeyDown([](std::int32_t w, std::int32_t, std::int32_t vk) { return OnMessageBoxKey(w, vk); });
    box.host->keys_without_focus = true;
  }

  FitText(ui, window, text, width, height, text_rect);
  if (owner != 0) TakeOwnerSkin(ui, box, owner);

  const std::vector<ButtonSpec> buttons = ButtonsOfKind(options.kind);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    AddMessageBoxButton(box, static_cast<int>(i + 1), window, buttons[i].caption, buttons[i].result, width,
                        height);
  }
  box.label.Create(window, text, static_cast<int>(text_rect.x), static_cast<int>(text_rect.y),
                   static_cast<int>(text_rect.width), static_cast<int>(text_rect.height),
                   {.text_colour = ColorToArgb(0x000000, 210),
                    .alignment = 0,
                    .format_flags = rt::StringFormatFlagsMeasureTrailingSpaces});
  if (!box.variant) box.label.Tag(std::to_string(owner));

  CallByPointer(options.on_created, {static_cast<std::int32_t>(window), width, height});
  if (options.icon != 0 && (options.beep || box.variant))
    rt::MessageBeep(static_cast<rt::UINT>(options.icon));
  // Enter and Space answer with the rightmost button.
  if (box.buttons[0]->Key() != 0) box.host->SetFocusElement(box.buttons[0]->Key());
  rt::ShowWindow(window, rt::SW_SHOWNORMAL);
  if (owner != 0) rt::EnableWindow(owner, rt::FALSE);
  if (class_closes) rt::SetActiveWindow(window);

  // The box's loop is its own even where it runs inside another window's loop from the same call
  // (a Qt button of a modal window): said here, a test's script meets it as it meets any box.
  rt::ModalLoop loop;
  loop.window = window;
  loop.title = rt::GetWindowTextString(window);
  rt::DescribeNextModalLoop(loop);
  const rt::BusyCursorPause normal_cursor;
  // The class procedure's quit message at the box's end is the box's own; it must not reach the
  // application's loop, so that loop runs until it.
  while (class_closes || rt::IsWindow(window)) {
    rt::MSG msg;
    if (!rt::GetMessageA(&msg, 0, 0, 0)) break;
    rt::TranslateMessage(&msg);
    rt::DispatchMessageA(&msg);
  }
  if (owner != 0) {
    rt::EnableWindow(owner, rt::TRUE);
    if (class_closes) rt::SetActiveWindow(owner);
  }
  return box.result;
}

void AddMessageBoxButton(MessageBoxState& box, int slot, rt::HWND window, std::string_view caption,
                         std::int32_t result, int width, int height) {
  if (slot < 1 || slot > 3) return;
  static constexpr int kOffsets[] = {83, 158, 233};
  UiButton& button = *box.buttons[slot - 1];
  // The variant box creates its buttons where its layout puts them.
  const int x = width - (box.variant ? kLayoutOffsets[slot - 1] : kOffsets[slot - 1]);
  button.Create(window, caption, x, height - ButtonBottomGap(box), 70, 24);
  button.Tag(std::to_string(result));
}

void DrawMessageBoxIcon(rt::HWND window, rt::GpGraphics graphics, int width, int height,
                        int separator_inset) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const rt::COLORREF white = 0xFFFFFF;
  FillGradientRect(graphics, rt::RectF{5, 5, w - 10, 40.1f}, ColorToArgb(white, 1), ColorToArgb(white, 190),
                   1);
  FillGradientRect(graphics, rt::RectF{5, 44, w - 10, h - 84}, ColorToArgb(white, 188),
                   ColorToArgb(white, 240), 1);
  FillGradientRect(graphics, rt::RectF{5, h - 40, w - 10, 35}, ColorToArgb(white, 190), ColorToArgb(white, 1),
                   1);
  const float inset = static_cast<float>(separator_inset);
  DrawLineWithPen(graphics, ColorToArgb(white, 210), inset, h - 40, w - inset, h - 40, 1);
  const auto icon = static_cast<std::int32_t>(rt::GetPropA(window, kIconProperty));
  if (icon == 0) return;
  GdipImage strip;
  strip.LoadFromBytes(MessageBoxIconStripPng());
  DrawImageInRect(graphics, strip.Handle(), rt::RectF{30, 40, 40, 40}, MessageBoxIconCell(icon));
}

void LayoutMessageBoxButtons(MessageBoxState& box, int width, int height) {
  for (int slot = 0; slot < 3; ++slot) {
    UiButton& button = *box.buttons[slot];
    if (button.Key() == 0) continue;
    button.Move(static_cast<float>(width - kLayoutOffsets[slot]),
                static_cast<float>(height - ButtonBottomGap(box)));
  }
}

std::int32_t OnMessageBoxButton(UiLibraryInstance& ui, MessageBoxState& box, rt::HWND window,
                                std::int32_t key, std::int32_t kind) {
  if (kind == kKindCaptionButton) {
    // The close button closes the box by itself.
    rt::EnableWindow(OwnerOf(box), rt::TRUE);
  } else if (kind == kKindButton) {
    const ElementPlace button = PlaceOfWindow(ui, FindWindowIndex(ui, window)).ElementWithKey(key);
    const std::string tag = button ? button->element->Tag() : std::string();
    if (!tag.empty()) box.result = static_cast<std::int32_t>(std::strtol(tag.c_str(), nullptr, 10));
    // The variant's class procedure drops the property when the window goes.
    if (!box.variant) rt::RemovePropA(window, kIconProperty);
    rt::EnableWindow(OwnerOf(box), rt::TRUE);
    rt::PostMessageA(window, rt::WM_CLOSE, 0, 0);
  }
  return -1;
}

std::int32_t OnMessageBoxKey(rt::HWND window, std::int32_t virtual_key) {
  if (virtual_key != rt::VK_ESCAPE) return -1;
  rt::PostMessageA(window, rt::WM_CLOSE, 0, 0);
  return 0;
}

}  // namespace tarvin::ui
