// A look at the travelling seller in a window: its counter open with every kind of goods it
// sells and the info panel of the first one (scene 90). Run it like the game:
//   seller_look --scene 90 --frames 60 --screenshot seller.png
#include <cstdio>
#include <string>

#include "app/Options.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/scene/ObjectBuilder.h"
#include "game/frame/Layers.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/SellerPrefabs.h"
#include "game/shop/SellableGoods.h"
#include "game/shop/Shopkeeper.h"
#include "game/shop/ShopkeeperManager.h"

namespace {

using namespace engine;
namespace Goods = Handing::Shop::SellableItems;

// Opens the counter once the scene runs, as talking to the seller does.
struct OpenCounter : Component {
    Shopkeepers::Shopkeeper* seller = nullptr;
    GameObject* viewer = nullptr;
    bool done = false;
    void Update() override {
        if (done || !seller || Time::time < 0.2f) return;
        done = true;
        seller->ActivateInteraction(viewer);
        if (!seller->SellableItems().empty()) {
            Goods::SellableItem* first = seller->SellableItems().front().get();
            seller->ShowItemInfoObj(first, first->itemNameTag, first->itemInfoTag, first->alignInfoToLeft);
        }
    }
};

void BuildCounter() {
    BuildScope scope;
    Scenes::RegisterPrefabs();
    Scenes::RegisterScenes();
    auto* cam = Make("Main Camera").Tag("MainCamera").At({0.f, 1.65f, 1.9f}).LookAt({0.f, 1.25f, 0.f}).With<Camera>([](Camera& c) {
        c.fieldOfView = 50.f;
        c.backgroundColor = Color(0.47f, 0.62f, 0.80f, 1.f);
    }).go();
    Make("Sun").Euler({40.f, 150.f, 0.f}).With<Light>([](Light& l) {
        l.type = LightType::Directional;
        l.intensity = 1.1f;
    });
    Make("Floor").At({0, -0.25f, 0}).Scale({8.f, 0.5f, 8.f}).Layer(Layers::kGround).Mesh(PrimitiveType::Cube)
        .Paint({0.55f, 0.55f, 0.5f, 1}).Box();
    auto* sellers = Make("ShopkeeperManager").Add<Shopkeepers::ShopkeeperManager>([](Shopkeepers::ShopkeeperManager& m) {
        m.shopkeeperManagerSocket = Assets::Shared<Shopkeepers::ShopkeeperManagerSocket>();
        m.shopkeeperPrefab = Scenes::SellerPrefab().untyped();
        m.sellableItemsSlots = 4;
        for (const char* kind : {"goods/seller/tickets", "goods/seller/xray_glasses", "goods/seller/perfume", "goods/seller/quantum_tape"})
            if (auto f = Goods::LoadSellableItemsFactory(kind)) {
                Goods::Connect(*f, {m.shopkeeperManagerSocket, nullptr, nullptr, nullptr});
                f->isOptionalToSell = false;
                m.sellableItemFactories.push_back(f);
            }
    });
    GameObject* seller = sellers->SpawnShopkeeper(Vector3(0.f), nullptr);
    if (seller) seller->transform().SetRotation(Quat::identity);
    auto* open = Make("Open").Add<OpenCounter>();
    open->seller = seller ? seller->GetComponent<Shopkeepers::Shopkeeper>() : nullptr;
    open->viewer = cam;
}

}  // namespace

int main(int argc, char** argv) {
    busfare::Options opt;
    std::string error;
    if (!busfare::ParseOptions(argc, argv, opt, error)) {
        std::fprintf(stderr, "seller_look: %s\n", error.c_str());
        return 2;
    }
    SceneManager::Register(90, "SellerCounter", BuildCounter);
    return busfare::Run(opt);
}
