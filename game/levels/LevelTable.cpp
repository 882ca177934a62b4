/*
 * Turns a level number into a newly built scene through a constant table of the level classes'
 * static createScene functions. The table holds only function pointers, so no level is built until
 * its entry is called, and each call builds a fresh scene.
 */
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

using SceneFactory = eng::Scene* (*)();
// Level N is entry N - 1.
constexpr SceneFactory kScenes[kCount] = {
    &S001::createScene, &S002::createScene, &S003::createScene, &S004::createScene,
    &S005::createScene, &S006::createScene, &S007::createScene, &S008::createScene,
    &S009::createScene, &S010::createScene, &S011::createScene, &S012::createScene,
    &S013::createScene, &S014::createScene, &S015::createScene, &S016::createScene,
    &S017::createScene, &S018::createScene, &S019::createScene, &S020::createScene,
    &S021::createScene, &S022::createScene, &S023::createScene, &S024::createScene,
    &S025::createScene, &S026::createScene, &S027::createScene, &S028::createScene,
    &S029::createScene, &S030::createScene, &S031::createScene,
};

}  // namespace

// The range test has to precede the lookup: a win on level 31 raises varLevelPlay to 32, which
// would index entry 31, one past the end. A kCount larger than the list would leave null entries
// that pass this test and crash when called.
eng::Scene* createScene(int level) {
    if (level < 1 || level > kCount) return nullptr;
    return kScenes[level - 1]();
}

}  // namespace levels
