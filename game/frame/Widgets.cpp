#include "frame/Widgets.h"

namespace widgets {

eng::Menu* addMenu(eng::Node* parent, int z) {
    eng::Menu* menu = eng::Menu::create();
    menu->setPosition(eng::Vec2(0, 0));
    parent->addChild(menu, z);
    return menu;
}

}  // namespace widgets
