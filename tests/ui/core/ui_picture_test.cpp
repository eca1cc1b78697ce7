/*
 * Tests UiPicture by creating pictures from image bytes made in memory and reading back pixels of
 * the window they are drawn in. A still image is drawn by painting, while a playing GIF moves on
 * one frame per timer message. Every picture is placed at 20, 10 with size 60 x 40, so the point
 * 40, 30 lies inside it and shows either the current frame or the white background.
 */
#include "ui/core/ui_picture.h"

#include <gtest/gtest.h>

#include "runtime/win/testing/win_testing.h"
#include "support/temp_folder.h"
#include "test_window.h"
#include "ui_test_support.h"

namespace {

using namespace tarvin::ui;
using ui_test::TestWindow;

using ui_test::kWhite;
// Opaque colours matching palette indexes 0, 1 and 2 of SolidGif, so a pixel tells which frame is
// on show.
constexpr rt::ARGB kRedPixel = 0xFFFF0000, kGreenPixel = 0xFF00FF00, kBluePixel = 0xFF0000FF;

class UiPictureTest : public ui_test::StartedUiTest {
 protected:
  // Messages and timer ids go by index, which can shift, so it is looked up from the key at each
  // use.
  std::int32_t IndexOf(TestWindow& window, const UiElement& e) {
    return FindElementIndexByKey(ui, window.index(), e.Key());
  }
};

TEST_F(UiPictureTest, AStillImageIsStretchedOverThePictureInTheRenderedWindow) {
  TestWindow window(ui, 120, 80, kWhite);
  UiPicture picture(ui);
  ASSERT_NE(picture.Create(window.hwnd(), 20, 10, 60, 40, ui_test::SolidPng(4, 4, kBluePixel)), 0);
  EXPECT_EQ(picture.frame_count(), 0u) << "a PNG has no frames";

  testing_support::TempFolder folder;
  const std::string path = folder.File("picture.png");
  ASSERT_TRUE(rt::test::SaveWindowPng(window.hwnd(), path));
  GdipImage png;
  ASSERT_NE(png.LoadFromFile(path), 0u);
  // The rectangle spans x 20 to 80 and y 10 to 50. This point and the next lie just inside
  // opposite corners, and x = 85 is beyond the right edge.
  EXPECT_EQ(png.GetPixel(22, 12), kBluePixel);
  EXPECT_EQ(png.GetPixel(77, 47), kBluePixel) << "stretched to the whole rectangle";
  EXPECT_EQ(png.GetPixel(85, 30), 0xFFFFFFFFu);
  EXPECT_TRUE(window.timers.empty());
}

TEST_F(UiPictureTest, APlayingGifShowsItsFramesByItsTimerWithTheImagesDelays) {
  TestWindow window(ui, 120, 80, kWhite);
  UiPicture picture(ui);
  picture.Create(window.hwnd(), 20, 10, 60, 40, ui_test::SolidGif(2, 2, {{0, 10}, {1, 20}, {2, 0}}),
                 {.animate = true, .replace_zero_delays = true});
  // Delays are in hundredths of a second, as the GIF stores them.
  EXPECT_EQ(picture.frame_delays(), (std::vector<std::int32_t>{10, 20, 10})) << "a zero delay became 10";
  EXPECT_EQ(window.Screen(40, 30), kRedPixel);
  // Creating the picture has already drawn frame 0, so the counter stands at the frame to be drawn
  // next.
  EXPECT_EQ(picture.current_frame(), 1u);

  // A repaint of a playing picture draws nothing: the timer drives the frames.
  rt::GdipGraphicsClear(window.record().composition_graphics, 0xFFFFFFFF);
  DispatchElementMessage(ui, window.index(), IndexOf(window, picture), window.hwnd(), rt::WM_PAINT, 0, -1, 0);
  // Still the colour of the clear; a frame drawn by the repaint would have left its own colour
  // here.
  EXPECT_EQ(window.Composition(40, 30), 0xFFFFFFFFu);

  std::vector<rt::ARGB> shown;
  window.after_timer = [&] { shown.push_back(window.Screen(40, 30)); };
  // Red was shown before the hook was set, so three ticks give green, blue and the wrap to red.
  ASSERT_TRUE(window.PumpUntil([&] { return shown.size() >= 3; }));
  EXPECT_EQ(shown[0], kGreenPixel);
  EXPECT_EQ(shown[1], kBluePixel);
  EXPECT_EQ(shown[2], kRedPixel) << "and round again";
  EXPECT_EQ(window.timers[0], ElementTimerId(window.index(), IndexOf(window, picture)));
}

TEST_F(UiPictureTest, StoppingTheAnimationStopsTheFramesAtTheNextTick) {
  TestWindow window(ui, 120, 80, kWhite);
  UiPicture picture(ui);
  picture.Create(window.hwnd(), 20, 10, 60, 40, ui_test::SolidGif(2, 2, {{0, 1}, {1, 1}}), {.animate = true});
  picture.Animate(false);
  EXPECT_EQ(window.Screen(40, 30), kRedPixel) << "redrawn at frame 0";
  const std::int32_t index = IndexOf(window, picture);
  // Delivers a tick by hand, as one already under way when the animation stopped; green here would
  // mean that it still advanced the picture.
  DispatchElementMessage(ui, window.index(), index, window.hwnd(), rt::WM_TIMER,
                         ElementTimerId(window.index(), index), 0, 1);
  EXPECT_EQ(window.Screen(40, 30), kRedPixel) << "no further frame";
}

TEST_F(UiPictureTest, AnInactivePictureDrawsNothingButItsFramesGoOn) {
  TestWindow window(ui, 120, 80, kWhite);
  UiPicture picture(ui);
  picture.Create(window.hwnd(), 20, 10, 60, 40, ui_test::SolidGif(2, 2, {{0, 50}, {1, 50}, {2, 50}}),
                 {.animate = true, .enabled = 0});
  EXPECT_EQ(window.Screen(40, 30), 0xFFFFFFFFu);
  const rt::RectF rect = picture.GetRect();
  // Two direct calls take the counter from 0 to 2. With three frames it doesn't wrap, so the count
  // shows that both calls advanced it although nothing was drawn.
  picture.DrawFrame(window.index(), IndexOf(window, picture), rect, 1);
  picture.DrawFrame(window.index(), IndexOf(window, picture), rect, 1);
  EXPECT_EQ(picture.current_frame(), 2u);
  EXPECT_EQ(window.Screen(40, 30), 0xFFFFFFFFu);
}

TEST_F(UiPictureTest, RemovingAPictureReleasesItsImageAndStopsItsAnimation) {
  TestWindow window(ui, 120, 80, kWhite);
  UiPicture picture(ui);
  picture.Create(window.hwnd(), 20, 10, 60, 40, ui_test::SolidGif(2, 2, {{0, 1}, {1, 1}}), {.animate = true});
  // The element object lives on after removal, so its image and playing state can still be asked
  // for and must read as empty.
  picture.Remove();
  EXPECT_EQ(picture.image().Handle(), 0u);
  EXPECT_FALSE(picture.Animate());
  EXPECT_EQ(picture.frame_count(), 0u);
  EXPECT_EQ(window.Screen(40, 30), 0xFFFFFFFFu) << "its area was repainted without it";
}

}  // namespace

namespace {

using namespace tarvin::ui;

TEST_F(UiPictureTest, ACopyKeepsAnImageOfItsOwnWhenTheOriginalIsRemoved) {
  TestWindow window(ui, 120, 80, kWhite);
  UiPicture picture(ui);
  picture.Create(window.hwnd(), 20, 10, 60, 40, ui_test::SolidPng(4, 4, kBluePixel));
  const std::unique_ptr<UiElement> copy = picture.Copy();
  // A cast to a reference throws if Copy returned another type, which fails the test.
  const auto& copied = dynamic_cast<const UiPicture&>(*copy);
  // Different handles mean two GDI+ images, each disposed by its own picture. With a shared
  // handle, the Remove below would leave the copy with a dead image.
  EXPECT_NE(copied.image().Handle(), picture.image().Handle());
  picture.Remove();
  EXPECT_EQ(picture.image().Handle(), 0u);
  EXPECT_EQ(copied.image().GetPixel(1, 1), kBluePixel)
      << "the copy's image was not disposed with the original";
}

}  // namespace
