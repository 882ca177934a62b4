#include "StateDump.h"

#include <cmath>

#include "GameDriver.h"
#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "eng/Engine.h"
#include "frame/LayerHeader.h"
#include "frame/LevelShell.h"

namespace automation {

namespace {

// Node values are floats; four decimals keep 0.8 from printing as
// 0.800000011920929 while telling every layout value apart.
double tidy(double v) {
    double r = std::round(v * 10000.0) / 10000.0;
    return r == 0 ? 0.0 : r;  // no "-0.0"
}

// Clock readings to the microsecond: the virtual clock steps by 1/40 s,
// and sums of 0.025 would otherwise print as 1014404.0750000001.
double micro(double t) {
    return std::round(t * 1e6) / 1e6;
}

Json pair(double a, double b) {
    return Json::array({tidy(a), tidy(b)});
}

// Built as a plain (sorted) object and converted once: the store's keys are
// sorted already, and filling the ordered object key by key would search
// it for every key, quadratic in a store of thousands.
Json settingsJson() {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, v] : eng::Settings::getInstance()->all()) {
        switch (v.type) {
            case eng::Settings::Value::Type::Bool:
                out[key] = v.b;
                break;
            case eng::Settings::Value::Type::Int:
                out[key] = v.i;
                break;
            case eng::Settings::Value::Type::Double:
                out[key] = micro(v.d);
                break;
        }
    }
    return Json(out);
}

Json lines(const std::vector<std::string>* v) {
    Json out = Json::array();
    if (v)
        for (const std::string& s : *v) out.push_back(s);
    return out;
}

}  // namespace

Json nodeJson(const eng::Node* node) {
    Json j;
    j["kind"] = std::string(node->kind());
    if (auto* frame = dynamic_cast<const SceneFrame*>(node)) j["class"] = frame->className();
    j["tag"] = node->getTag();
    j["z"] = node->getLocalZOrder();
    j["position"] = pair(node->getPositionX(), node->getPositionY());
    j["visible"] = node->isVisible();
    j["opacity"] = node->getOpacity();
    j["rotation"] = tidy(node->getRotation());
    j["scale"] = pair(node->getScaleX(), node->getScaleY());
    if (auto* sprite = dynamic_cast<const eng::Sprite*>(node))
        j["image"] = sprite->getImagePath();
    else if (auto* button = dynamic_cast<const eng::Button*>(node))
        j["image"] = button->getImagePath();
    else if (auto* label = dynamic_cast<const eng::Label*>(node))
        j["text"] = label->getString();
    Json children = Json::array();
    for (const eng::Node* child : node->getChildren()) children.push_back(nodeJson(child));
    j["children"] = std::move(children);
    return j;
}

Json stateJson(const StateInputs& in) {
    SceneFrame* frame = GameDriver::frame();
    auto* level = dynamic_cast<LevelShell*>(frame);
    Json j;
    j["scene"] = frame ? frame->className() : "";
    j["time"] = micro(in.time);
    j["isBusy"] = frame ? frame->isBusy : false;
    j["isDone"] = level ? level->isDone : false;
    j["varLevel"] = ControlData::varLevel;
    j["varLevelPlay"] = ControlData::varLevelPlay;
    j["varJewel"] = ControlData::varJewel;
    j["isJewelUpdate"] = ControlData::isJewelUpdate;
    j["isMusic"] = ControlAudio::isMusic;
    j["isSound"] = ControlAudio::isSound;
    j["mTimeAds"] = micro(ControlData::mTimeAds);
    j["inShopItemBuy"] = ControlData::inShopItemBuy.load();
    j["dialog"] = level && level->header ? level->header->openDialogName() : "none";
    j["settings"] = settingsJson();
    j["host"] = lines(in.host);
    j["audio"] = lines(in.audio);
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    j["nodes"] = scene ? nodeJson(scene) : Json(nullptr);
    return j;
}

}  // namespace automation
