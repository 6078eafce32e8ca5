// Making objects current, deleting them, and the live-object count.
#include <gtest/gtest.h>

#include "platform/drawing/graphics.h"
#include "platform/drawing/graphics/views.h"

namespace platform {
namespace {

// Follows pens, brushes, bitmaps and surfaces from creation through selection to deletion.
// Selecting returns the object that was replaced, which the caller needs to put it back, and
// deleting is refused while a surface still holds the object. The tests therefore restore the old
// objects or delete the surface before deleting what was selected. The live counts are shared by
// the whole process, so each test deletes what it makes.
TEST(DrawingObjects, MakingCurrentGivesBackTheReplacedObject) {
    Surface* surface = createCompatibleSurface(nullptr);
    Pen* pen = createPen(kPenSolid, 0, rgb(1, 2, 3));
    Brush* brush = createSolidBrush(rgb(4, 5, 6));
    Bitmap* bitmap = createCompatibleBitmap(surface, 4, 3);

    EXPECT_EQ(selectPen(surface, pen), stockBlackPen());
    EXPECT_EQ(selectBrush(surface, brush), stockWhiteBrush());
    // A new surface already holds a bitmap of its own, 1 pixel wide, as the check after it is put
    // back shows.
    Bitmap* initial = selectBitmap(surface, bitmap);
    ASSERT_NE(initial, nullptr);
    EXPECT_EQ(handOutPixels(surface).width, 4);

    EXPECT_EQ(selectBrush(surface, stockWhiteBrush()), brush);
    EXPECT_EQ(selectPen(surface, stockBlackPen()), pen);
    EXPECT_EQ(selectBitmap(surface, initial), bitmap);
    EXPECT_EQ(handOutPixels(surface).width, 1);

    EXPECT_TRUE(deleteObject(bitmap));
    EXPECT_TRUE(deleteObject(pen));
    EXPECT_TRUE(deleteObject(brush));
    EXPECT_TRUE(deleteSurface(surface));
}

TEST(DrawingObjects, RefusesWhatWouldLeaveASurfaceDangling) {
    Surface* first = createCompatibleSurface(nullptr);
    Surface* second = createCompatibleSurface(first);
    Bitmap* bitmap = createCompatibleBitmap(first, 2, 2);
    Pen* pen = createPen(kPenSolid, 0, 0);
    Brush* brush = createSolidBrush(0);
    selectBitmap(first, bitmap);
    selectPen(first, pen);
    selectBrush(first, brush);

    // Null here means refused, and the second surface keeps the bitmap it had.
    EXPECT_EQ(selectBitmap(second, bitmap), nullptr) << "a bitmap is current in one surface only";
    EXPECT_FALSE(deleteObject(bitmap));
    EXPECT_FALSE(deleteObject(pen));
    EXPECT_FALSE(deleteObject(brush));
    // An absolute count: the refused delete did not lower it, the two surfaces' own bitmaps are
    // not in it, and earlier tests must have left none behind.
    EXPECT_EQ(liveObjects().bitmaps, 1);

    // Deleting the surface lets its objects go, as the back buffer's release does.
    EXPECT_TRUE(deleteSurface(first));
    EXPECT_TRUE(deleteObject(bitmap));
    EXPECT_TRUE(deleteObject(pen));
    EXPECT_TRUE(deleteObject(brush));
    // Nothing may be created between the two deletes, since a new object could take the freed
    // address and be deleted in its place.
    EXPECT_FALSE(deleteObject(brush)) << "a second delete is refused, not a double free";
    EXPECT_FALSE(deleteSurface(first));
    EXPECT_TRUE(deleteSurface(second));
}

TEST(DrawingObjects, RejectsUnusableArguments) {
    EXPECT_EQ(createCompatibleBitmap(nullptr, 0, 10), nullptr);
    EXPECT_EQ(createCompatibleBitmap(nullptr, 10, -1), nullptr);
    // One past the limit on one side only, with a height of 1, so the side length and not the area
    // is what gets refused.
    EXPECT_EQ(createCompatibleBitmap(nullptr, kMaxBitmapSide + 1, 1), nullptr);
    EXPECT_EQ(createPen(1, 0, 0), nullptr) << "only solid pens";
    Color pixels[4] = {};
    Surface* view = createViewSurface({pixels, 2, 2, 2});
    // A bitmap can be made to match a view surface; only selecting it there is refused, so it is
    // free to be deleted afterwards.
    Bitmap* bitmap = createCompatibleBitmap(view, 2, 2);
    EXPECT_EQ(selectBitmap(view, bitmap), nullptr) << "a view surface draws into pixels it does not own";
    EXPECT_TRUE(deleteObject(bitmap));
    EXPECT_TRUE(deleteSurface(view));
    // Deleting a stock object reports success but must leave it usable: the next test selects both
    // again.
    EXPECT_TRUE(deleteObject(stockWhiteBrush()));
    EXPECT_TRUE(deleteObject(stockBlackPen()));
}

TEST(DrawingObjects, AccountingCountsWhatIsMadeAndReturnsToZero) {
    const LiveObjects before = liveObjects();
    Surface* screenLike = createCompatibleSurface(nullptr);
    Surface* memory = createCompatibleSurface(screenLike);
    Color pixels[1] = {};
    Surface* view = createViewSurface({pixels, 1, 1, 1});
    Bitmap* bitmap = createCompatibleBitmap(memory, 240, 320);
    Pen* pen = createPen(kPenSolid, 0, 0);
    Brush* brush = createSolidBrush(0);
    // Kept to show below that this bitmap cannot be deleted even when it is no longer current.
    Bitmap* replaced = selectBitmap(memory, bitmap);  // a surface's own first bitmap is not counted
    selectPen(memory, pen);
    selectBrush(memory, brush);
    selectBrush(memory, stockWhiteBrush());
    selectPen(memory, stockBlackPen());
    const LiveObjects during = liveObjects();
    // The view surface counts like the two memory surfaces, which makes 3.
    EXPECT_EQ(during.surfaces - before.surfaces, 3);
    EXPECT_EQ(during.bitmaps - before.bitmaps, 1);
    EXPECT_EQ(during.pens - before.pens, 1);
    EXPECT_EQ(during.brushes - before.brushes, 1);

    EXPECT_FALSE(deleteObject(replaced)) << "a surface's own bitmap goes with its surface";
    // The bitmap is still current in this surface, so the surface has to go before
    // deleteObject(bitmap) can succeed.
    deleteSurface(memory);
    deleteSurface(screenLike);
    deleteSurface(view);
    deleteObject(bitmap);
    deleteObject(pen);
    deleteObject(brush);
    EXPECT_EQ(liveObjects(), before);
}

}  // namespace
}  // namespace platform
