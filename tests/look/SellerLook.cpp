// A look at the travelling seller in a window: its counter open with every kind of goods it
// sells and the info panel of the first one (scene 90), and the shop in the bus as the conductor
// sees it, the hand cursor over the goods (scene 95). Run it like the game:
//   seller_look --scene 90 --frames 60 --screenshot seller.png
//   seller_look --scene 95 --frames 2400 --screenshot shop.png
#include <cstdio>
#include <string>

#include "app/Options.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/scene/ObjectBuilder.h"
#include "game/bus/RouteController.h"
#include "game/frame/IMoneyManager.h"
#include "game/frame/Layers.h"
#include "game/player/HandController.h"
#include "game/player/StartShiftPanel.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/RouteScene.h"
#include "game/scenes/prefabs/SellerPrefabs.h"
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

// The shop in the Suburbs day scene: the next stop brings the seller, who stays; once it stands
// in the bus the conductor talks to it with money in the bag, the hand cursor goes over the
// goods, and a moment later time stands still.
struct ShopShot : Component {
    Ref<Bus::RouteController> driver;
    Ref<Shopkeepers::ShopkeeperManager> sellers;
    Ref<GameObject> player;
    bool marked = false;
    double boarded = -1.0;
    double opened = -1.0;

    void Awake() override { Time::maximumDeltaTime = 1.f / 60.f; }

    void Update() override {
        Shopkeepers::ShopkeeperManager* m = sellers.get();
        Bus::RouteController* d = driver.get();
        if (!m || !d) return;
        if (!marked) {
            // The start-of-shift banner closed, as the player's tap does.
            if (auto* banner = FindObjectOfType<Player::StartShiftPanel>()) banner->Close();
            m->shopkeeperStayTime = -1.f;
            d->AddShopkeeperAtNextStop();
            marked = true;
        }
        Shopkeepers::Shopkeeper* seller = m->ShopkeeperInBus().get();
        if (!seller) return;
        if (boarded < 0.0) {
            if (seller->IsInBus()) boarded = Time::time;
            return;
        }
        if (opened < 0.0) {
            // At its standing place: talk to it with money to spend.
            if (Time::time - boarded < 5.0 || !player) return;
            if (auto* money = engine::LiveInstance(d->moneyManagerSocket))
                money->AddBillsToBag(money->GetBillsFromAmount(120, false));
            seller->Interact(player.get());
            opened = Time::time;
            return;
        }
        const double since = Time::time - opened;
        if (since > 1.0 && !seller->UnsoldItems().empty()) {
            // The cursor rests on the middle goods.
            auto* hand = FindObjectOfType<Player::HandController>();
            const auto& goods = seller->UnsoldItems();
            Goods::SellableItem* item = goods[goods.size() / 2];
            if (Camera* cam = Camera::main(); hand && cam) {
                const Vector3 at = cam->WorldToScreenPoint(item->transform().position());
                hand->SetPosition(Vector2(at.x, at.y));
            }
        }
        if (since > 1.5) Time::timeScale = 0.f;
    }
};

void BuildShopShot() {
    Scenes::RouteScene scene = Scenes::BuildRouteScene(Scenes::kSuburbsDayLayout);
    Make("ShopShot").Add<ShopShot>([&](ShopShot& s) {
        s.driver = scene.driver;
        s.sellers = scene.sellers;
        s.player = scene.player;
    });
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
    SceneManager::Register(95, "ShopInBus", BuildShopShot);
    return busfare::Run(opt);
}
