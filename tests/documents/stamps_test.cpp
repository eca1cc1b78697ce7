// The approval stamps: red text in a red frame on a clear ground, one picture per stamp, and the
// pending pair shown when a type is applied.
#include "documents/stamps.h"

#include <gtest/gtest.h>

#include <set>

#include "runtime/gdiplus/gdiplus.h"
#include "window_fixture.h"

namespace {

using tarvin::Stamp;

struct Decoded {
  unsigned width = 0;
  unsigned height = 0;
  int red_inside = 0;  // red pixels inside the frame: the text
  rt::ARGB frame = 0;
  rt::ARGB ground = 0;  // between the frame and the text
};

// Loads the PNG bytes through the runtime's GDI+ and samples them. When loading fails the zeroed
// result comes back, so the caller's size checks fail rather than the decode itself.
Decoded Decode(const std::string& png) {
  Decoded d;
  rt::GpImage image = 0;
  if (rt::GdipLoadImageFromStream(png, &image) != rt::Ok) return d;
  rt::GdipGetImageWidth(image, &d.width);
  rt::GdipGetImageHeight(image, &d.height);
  rt::GdipBitmapGetPixel(image, 1, tarvin::kStampHeight / 2, &d.frame);
  rt::GdipBitmapGetPixel(image, 6, tarvin::kStampHeight / 2, &d.ground);
  // The five-pixel margin keeps the frame out of the count: its 0xFFD01818 has alpha 255, red 208
  // and green 24, and so would pass the red test below.
  for (int y = 5; y < tarvin::kStampHeight - 5; ++y) {
    for (int x = 5; x < tarvin::kStampWidth - 5; ++x) {
      rt::ARGB pixel = 0;
      rt::GdipBitmapGetPixel(image, x, y, &pixel);
      const int alpha = pixel >> 24, red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF;
      if (alpha > 128 && red > 150 && green < 100) ++d.red_inside;
    }
  }
  rt::GdipDisposeImage(image);
  return d;
}

TEST(StampsTest, EachStampIsItsOwnRedTextInARedFrame) {
  std::set<std::string> pictures;
  for (Stamp stamp : {Stamp::kFinancePending, Stamp::kWarehousePending, Stamp::kExecuting,
                      Stamp::kWarehouseChecked, Stamp::kExecuted}) {
    const std::string& png = tarvin::StampPicture(stamp);
    // Compares addresses, not bytes: a second call must return the same string object.
    EXPECT_EQ(&png, &tarvin::StampPicture(stamp)) << "drawn once";
    const Decoded d = Decode(png);
    EXPECT_EQ(d.width, static_cast<unsigned>(tarvin::kStampWidth)) << tarvin::StampText(stamp);
    EXPECT_EQ(d.height, static_cast<unsigned>(tarvin::kStampHeight));
    EXPECT_EQ(d.frame, 0xFFD01818u) << tarvin::StampText(stamp);
    // Only alpha is checked, since the colour bits of a fully transparent pixel don't show.
    EXPECT_EQ(d.ground >> 24, 0u) << "the ground is clear";
    EXPECT_GT(d.red_inside, 60) << tarvin::StampText(stamp);
    pictures.insert(png);
  }
  // The set drops equal byte strings, so two stamps with the same picture would leave fewer than
  // five.
  EXPECT_EQ(pictures.size(), 5u);
}

class StampsWindowTest : public documents_test::WindowFixture {};

TEST_F(StampsWindowTest, ATypeShowsThePendingStampsAndNoExecutionStamp) {
  tarvin::DocumentWindow& w = Open(tarvin::DocumentMode::kPurchase);
  EXPECT_TRUE(w.财务图章.HasPicture());
  EXPECT_TRUE(w.仓库图章.HasPicture());
  EXPECT_FALSE(w.执行图章.HasPicture());
  // Puts an execution stamp up first, so that its absence after ChooseType shows that applying a
  // type cleared it.
  w.ShowStamps(Stamp::kFinancePending, Stamp::kWarehouseChecked, Stamp::kExecuted);
  EXPECT_TRUE(w.执行图章.HasPicture());
  ChooseType(1);
  EXPECT_FALSE(w.执行图章.HasPicture());
}

}  // namespace
