#include "levels/LevelTable.h"

#include "levels/S001.h"
#include "levels/S002.h"
#include "levels/S003.h"
#include "levels/S004.h"
#include "levels/S005.h"
#include "levels/S006.h"
#include "levels/S007.h"
#include "levels/S008.h"
#include "levels/S009.h"
#include "levels/S010.h"
#include "levels/S011.h"
#include "levels/S012.h"
#include "levels/S013.h"
#include "levels/S014.h"
#include "levels/S015.h"
#include "levels/S016.h"
#include "levels/S017.h"
#include "levels/S018.h"
#include "levels/S019.h"
#include "levels/S020.h"
#include "levels/S021.h"
#include "levels/S022.h"
#include "levels/S023.h"
#include "levels/S024.h"
#include "levels/S025.h"
#include "levels/S026.h"
#include "levels/S027.h"
#include "levels/S028.h"
#include "levels/S029.h"
#include "levels/S030.h"
#include "levels/S031.h"

namespace levels {

namespace {

// A level's row: how its scene is made, and the hint it gives.
struct Row {
    eng::Scene* (*createScene)(const Row& row);
    Hint hint;  // shown by the header once bought
};

// The scene of level class L, its shell given the row's hint before it is
// built.
template <class L>
eng::Scene* sceneOf(const Row& row) {
    return L::createScene([&row](L& level) { level.hint = row.hint; });
}

// Level N is row N - 1.
constexpr Row kLevels[kCount] = {
    {&sceneOf<S001>, Hint::text("Swipe right to unlock.", 68)},
    {&sceneOf<S002>, Hint::text("Turn on the light as suggested.", 48)},
    {&sceneOf<S003>, Hint::text("The number of sides of the polygons is the code.", 48)},
    {&sceneOf<S004>, Hint::text("Turn on the light in the right position.", 48)},
    {&sceneOf<S005>, Hint::text("Answer of addition.", 68)},
    {&sceneOf<S006>, Hint::text("The sum of the top and bottom rows.", 48)},
    {&sceneOf<S007>, Hint::text("Turn on the light as suggested.", 48)},
    {&sceneOf<S008>, Hint::picture("8/8_hints.png", 540, 900, 0.6f)},
    {&sceneOf<S009>, Hint::text("Write the answer in English.", 48)},
    {&sceneOf<S010>, Hint::text("Connect the dots with only one line.", 48)},
    {&sceneOf<S011>, Hint::text("Turn on the lights 3-6-2 -? -? -?.", 48)},
    {&sceneOf<S012>, Hint::text("Sequence number of red, purple, yellow, orange dots.", 48)},
    {&sceneOf<S013>, Hint::text("H2O is the chemical symbol of?", 52)},
    {&sceneOf<S014>, Hint::text("Number of legs.", 68)},
    {&sceneOf<S015>, Hint::text("Answer is a compound word of the two pictures above.", 48)},
    {&sceneOf<S016>, Hint::text("The correct calculation has a total of 92.", 48)},
    {&sceneOf<S017>, Hint::text("Start with U.", 68)},
    {&sceneOf<S018>, Hint::text("A kind of food.", 60)},
    {&sceneOf<S019>, Hint::picture("19/19_hints.png", 540, 900, 0.8f)},
    {&sceneOf<S020>, Hint::picture("20/20_hints.png", 540, 920, 0.6f)},
    {&sceneOf<S021>, Hint::picture("21/21_hints.png", 540, 900, 0.6f)},
    {&sceneOf<S022>, Hint::text("Number of blue, yellow, red bottles.", 52)},
    {&sceneOf<S023>, Hint::text("Row number 1: 1x7 - 2 = 5", 60)},
    {&sceneOf<S024>, Hint::picture("24/24_hints.png", 540, 900, 0.6f)},
    {&sceneOf<S025>, Hint::text("The center cell is equal to 5.", 60)},
    {&sceneOf<S026>, Hint::text("Same card twice.", 60)},
    {&sceneOf<S027>, Hint::picture("27/27_hints.png", 540, 1000, 1.0f)},
    {&sceneOf<S028>, Hint::picture("28/28_hints.png", 540, 1000, 1.0f)},
    {&sceneOf<S029>, Hint::text("Number on the shirt.", 68)},
    {&sceneOf<S030>, Hint::text("Number of people wearing blue, green, yellow, red.", 68)},
    {&sceneOf<S031>, Hint::text("Try numbers 0-9.", 68)},

};

}  // namespace

eng::Scene* createScene(int level) {
    if (level < 1 || level > kCount) return nullptr;
    const Row& row = kLevels[level - 1];
    return row.createScene(row);
}

}  // namespace levels
