/*
 * Tests the tile in three layers: the pure box layout, image drawing on a bare canvas, and whole
 * tiles on a TestWindow. The window tests sample the composition over a blue or grey background,
 * against which a translucent white face, the red icon and an undrawn spot can be told apart. An
 * unselected tile at rest has no face, so its pixels away from icon and caption equal the
 * background; the checks after a wipe rely on this.
 */
#include "ui/core/ui_icon_tile.h"

#include <gtest/gtest.h>

#include <vector>

#include "test_window.h"
#include "ui/core/drawing.h"
#include "ui/core/module_routines.h"
#include "ui_test_support.h"

namespace {

using namespace tarvin::ui;
using ui_test::Canvas;
using ui_test::TestWindow;

using ui_test::kWhite;
// A COLORREF keeps blue in the highest of its three bytes, so this is red 0x40, green 0x80, blue
// 0xC0. The low red leaves room for a clear rise under a white face.
constexpr rt::COLORREF kBlue = 0xC08040;  // a middle blue the white face lightens
constexpr rt::ARGB kRedIcon = 0xFFFF0000;

rt::RectF Rect(float x, float y, float w, float h) { return rt::RectF{x, y, w, h}; }

class IconTileTest : public ui_test::StartedUiTest {
 protected:
  void Send(TestWindow& window, IconTile& tile, rt::UINT message, std::int32_t present = 1) {
    DispatchElementMessage(ui, window.index(), FindElementIndexByKey(ui, window.index(), tile.Key()),
                           window.hwnd(), message, 0, 0, present);
  }
  void Wipe(TestWindow& window, const rt::RectF& r) {
    rt::BitBlt(window.record().composition_dc, static_cast<int>(r.x), static_cast<int>(r.y),
               static_cast<int>(r.width), static_cast<int>(r.height), window.record().background_dc,
               static_cast<int>(r.x), static_cast<int>(r.y), rt::SRCCOPY);
  }
  // The box of the red icon's pixels in the composition.
  ui_test::InkBox RedInk(TestWindow& window, int width, int height) {
    // FindInk reads its picture through Pixel(x, y), so this adapter shows it one with only the
    // strongly red pixels left. The limit on blue is what rejects white, whose red is 255 as well.
    struct Reds {
      TestWindow& w;
      rt::ARGB Pixel(int x, int y) const {
        const rt::ARGB p = w.Composition(x, y);
        return ((p >> 16) & 0xFF) > 0xC0 && (p & 0xFF) < 0x40 ? 0xFF000000 : 0;
      }
    };
    return ui_test::FindInk(Reds{window}, width, height);
  }
};

TEST_F(IconTileTest, TheLayoutPutsTheCaptionBelowOrBesideTheIcon) {
  struct Case {
    const char* name;
    bool above, has_icon, pressed;
    rt::RectF icon, caption;
  };
  const rt::RectF tile = Rect(0, 0, 100, 90);
  // The margin is 4 and the gap between icon and caption 2. Above, the icon takes 48 rows, so the
  // caption starts at 4 + 48 + 2 = 54 and is 90 - 54 - 4 = 32 high. Beside, the icon is 32 wide,
  // so the caption starts at 38 and is 100 - 38 - 4 = 58 wide. Pressing moves both boxes by 1 and
  // keeps their sizes.
  const Case cases[] = {
      {"above", true, true, false, Rect(4, 4, 92, 48), Rect(4, 54, 92, 32)},
      {"left", false, true, false, Rect(4, 4, 32, 82), Rect(38, 4, 58, 82)},
      {"no icon", true, false, false, Rect(0, 0, 0, 0), Rect(4, 4, 92, 82)},
      {"pressed", true, true, true, Rect(5, 5, 92, 48), Rect(5, 55, 92, 32)},
  };
  for (const Case& c : cases) {
    const IconTileBoxes boxes = IconTileLayout(tile, c.above, c.has_icon, 32, 48, c.pressed);
    if (c.has_icon) {
      EXPECT_EQ(boxes.icon, c.icon) << c.name;
    }
    EXPECT_EQ(boxes.caption, c.caption) << c.name;
  }
  // Whole pixels of the tile count.
  EXPECT_EQ(IconTileLayout(Rect(10.75f, 5.5f, 100.9f, 90), false, false, 0, 0, false).caption,
            Rect(14, 9, 92, 82));
}

TEST_F(IconTileTest, DrawImageAtCentresAtTheImagesOwnSizeOrScales) {
  GdipImage red;
  red.LoadFromBytes(ui_test::SolidPng(10, 6, kRedIcon));
  Canvas centred(60, 40), scaled(60, 40);
  // Centred, the 10 x 6 image starts at (60 - 10) / 2 = 25 and (40 - 6) / 2 = 17. In the second
  // call the width is stretched to 20 while the height left out stays at the image's own 6, hence
  // rows 5 to 10.
  DrawImageAt(centred.graphics(), red.Handle(), 0, 0, 60, 40, true);
  DrawImageAt(scaled.graphics(), red.Handle(), 5, 5, 20, std::nullopt);
  const ui_test::InkBox c = ui_test::FindInk(centred, 60, 40);
  EXPECT_EQ((std::vector<int>{c.left, c.top, c.right, c.bottom}), (std::vector<int>{25, 17, 34, 22}));
  const ui_test::InkBox s = ui_test::FindInk(scaled, 60, 40);
  EXPECT_EQ((std::vector<int>{s.left, s.top, s.right, s.bottom}), (std::vector<int>{5, 5, 24, 10}));
}

TEST_F(IconTileTest, AFreshUnselectedTileShowsOnlyItsIconAndCaptionFadedInFromFiftyOne) {
  TestWindow window(ui, 140, 110, kBlue);
  IconTile tile(ui);
  ASSERT_EQ(tile.Create(window.hwnd(), "商品", 20, 10, 100, 90,
                        {.icon_bytes = ui_test::SolidPng(48, 48, kRedIcon), .icon_above = true}),
            1);
  EXPECT_EQ(tile.fade_level(), 51);
  // No face and no lines: the corner and the face area show the window's background.
  const rt::ARGB background = window.Composition(5, 5);
  EXPECT_EQ(window.Composition(20, 10), background);
  EXPECT_EQ(window.Composition(22, 12), background);
  const ui_test::InkBox icon = RedInk(window, 140, 110);
  EXPECT_EQ((std::vector<int>{icon.left, icon.top, icon.right, icon.bottom}),
            (std::vector<int>{46, 14, 93, 61}))
      << "48 x 48, centred across, 4 pixels below the top";

  std::vector<int> levels;
  window.after_timer = [&] { levels.push_back(tile.fade_level()); };
  ASSERT_TRUE(window.PumpUntil([&] { return levels.size() == 5; }));
  // Each timer adds 51 to the starting 51; after 255 one more timer sets 0, which ends the fade.
  EXPECT_EQ(levels, (std::vector<int>{102, 153, 204, 255, 0}));
  EXPECT_EQ(window.Screen(70, 40), window.Composition(70, 40));
}

TEST_F(IconTileTest, SelectingRepaintsWithTheSelectedFaceAndTheSameValueDrawsNothing) {
  TestWindow window(ui, 140, 110, kBlue, {.element_fades = false});
  IconTile tile(ui);
  tile.Create(window.hwnd(), "商品", 20, 10, 100, 90);
  const rt::ARGB resting = window.Composition(30, 20);
  EXPECT_TRUE(tile.Selected(true));
  const rt::ARGB selected = window.Composition(30, 20);
  EXPECT_GT(selected & 0xFF0000, resting & 0xFF0000) << "the white face lightens the blue";
  // The wipe leaves the bare background, which is also what the unselected tile showed at this
  // point. Had the second call drawn the selected face, the pixel would be lighter.
  Wipe(window, tile.GetRect());
  tile.Selected(true);
  EXPECT_EQ(window.Composition(30, 20), resting) << "nothing redrawn";
  EXPECT_FALSE(tile.Selected(false));
  EXPECT_EQ(window.Composition(30, 20), resting);
}

TEST_F(IconTileTest, HoverAndPressShowTheirFacesAndThePressShiftsIconAndCaption) {
  TestWindow window(ui, 140, 110, kBlue, {.element_fades = false});
  IconTile tile(ui);
  tile.Create(window.hwnd(), "商品", 20, 10, 100, 90,
              {.icon_bytes = ui_test::SolidPng(48, 48, kRedIcon), .icon_above = true});
  const rt::ARGB resting = window.Composition(30, 20);
  const ui_test::InkBox at_rest = RedInk(window, 140, 110);

  Send(window, tile, rt::WM_MOUSEMOVE);
  EXPECT_NE(window.Composition(30, 20), resting);
  Wipe(window, tile.GetRect());
  Send(window, tile, rt::WM_MOUSEMOVE);
  EXPECT_EQ(window.Composition(30, 20), resting) << "a repeated move draws nothing";

  Send(window, tile, rt::WM_LBUTTONDOWN);
  const ui_test::InkBox pressed = RedInk(window, 140, 110);
  EXPECT_EQ(pressed.left, at_rest.left + 1);
  EXPECT_EQ(pressed.top, at_rest.top + 1);
  Send(window, tile, rt::WM_LBUTTONUP);
  EXPECT_EQ(RedInk(window, 140, 110).left, at_rest.left + 1) << "the release keeps the pressed look";
  Send(window, tile, rt::WM_MOUSEMOVE);
  EXPECT_EQ(RedInk(window, 140, 110).left, at_rest.left) << "until the next move";
}

TEST_F(IconTileTest, AnInactiveTileKeepsTheLightGreyFace) {
  TestWindow window(ui, 140, 110, kBlue, {.element_fades = false});
  IconTile tile(ui);
  tile.Create(window.hwnd(), "商品", 20, 10, 100, 90, IconTileOptions{.selected = true});
  const rt::ARGB selected = window.Composition(30, 20);
  tile.Value(1);
  const rt::ARGB inactive = window.Composition(30, 20);
  EXPECT_NE(inactive, selected);
  // The tile covers rows 10 to 99, so rows 20 and 90 lie near its two ends and would differ under
  // a gradient.
  EXPECT_EQ(window.Composition(30, 90), inactive) << "one alpha from top to bottom";
  Send(window, tile, rt::WM_MOUSEMOVE);
  EXPECT_EQ(window.Composition(30, 20), inactive);
  Send(window, tile, rt::WM_PAINT);
  EXPECT_EQ(window.Composition(30, 20), inactive);
}

TEST_F(IconTileTest, AutoContrastPicksWhiteOverDarkAndBlackOverLight) {
  TestWindow window(ui, 140, 110, 0x202020, {.element_fades = false});
  IconTile tile(ui);
  tile.AutoContrast(true);
  tile.Create(window.hwnd(), "商品", 20, 10, 100, 90, IconTileOptions{.text_colour = 0x80000000});
  EXPECT_EQ(tile.text_colour(), 0x80FFFFFFu);
  // Only the background buffer changes here. The colour is chosen again when the tile draws, so it
  // turns black with the Redraw and keeps its alpha of 0x80.
  rt::GdipGraphicsClear(window.record().background_graphics, ColorToArgb(0xF0F0F0, 255));
  tile.Redraw();
  EXPECT_EQ(tile.text_colour(), 0x80000000u);
  tile.SetTextColour(0xFF0000FF);
  EXPECT_EQ(tile.text_colour(), 0xFF000000u) << "auto contrast keeps only the alpha";
}

TEST_F(IconTileTest, ANewIconSetsTheLayoutAndACopyKeepsItsOwnIcon) {
  TestWindow window(ui, 140, 110, kBlue, {.element_fades = false});
  auto tile = std::make_unique<IconTile>(ui);
  tile->Create(window.hwnd(), "商品", 20, 10, 100, 90, IconTileOptions{.icon_above = true});
  EXPECT_TRUE(RedInk(window, 140, 110).empty());
  // The icon box takes the image's own height: the 20 x 10 picture starts at row 10 + 4 = 14, not
  // in the middle of a 48 pixel box. Across, it starts at 20 + (100 - 20) / 2 = 60.
  tile->SetImage(ui_test::SolidPng(20, 10, kRedIcon));
  const ui_test::InkBox icon = RedInk(window, 140, 110);
  EXPECT_EQ((std::vector<int>{icon.left, icon.top, icon.right, icon.bottom}),
            (std::vector<int>{60, 14, 79, 23}));

  const std::unique_ptr<UiElement> copy = tile->Copy();
  // The source is removed and destroyed before the copy is read, so the copy's picture cannot
  // depend on the original tile.
  tile->Remove();
  tile.reset();
  const auto& copied = static_cast<const IconTile&>(*copy);
  EXPECT_EQ(copied.image().Width(), 20u);
  EXPECT_EQ(copied.image().GetPixel(5, 5), kRedIcon);
}

}  // namespace
