/*
 * Builds scenes, compositions and prefabs, reads the asset files, and returns one line of text for
 * each problem found. RunContentCheck drives it: CheckScene and CheckPrefab build their subject in
 * a fresh World under a LogCapture, step it some frames and hand it to the check functions, which
 * append to one shared Report. Save settings are gathered from the scenes and compared after the
 * last of them. CheckAssets sorts files by folder and tries them with a loader or a plain format
 * test. A capture must exist before the work it watches and be read after it.
 */
#include "game/scenes/ContentCheck.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayback.h"
#include "engine/core/Assets.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputActionAsset.h"
#include "engine/io/TextResources.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/scene/ReferenceCheck.h"
#include "engine/geom/Material.h"
#include "engine/geom/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprites.h"
#include "game/frame/DataPersistanceManager.h"
#include "engine/camera/VirtualCamera.h"
#include "game/passengers/PassengerMaterial.h"
#include "game/visitors/CatchPlayerTrigger.h"
#include "game/visitors/Controller.h"
#include "game/visitors/ControllerManager.h"
#include "game/shop/SellableItemsFactory.h"
#include "game/shop/Shopkeeper.h"
#include "game/shop/ShopkeeperManager.h"
#include "game/bus/BusStop.h"
#include "game/bus/DoorButton.h"
#include "game/bus/EndlessManager.h"
#include "game/bus/Route.h"
#include "game/bus/SuddenRulesManager.h"
#include "game/bus/rules/RuleDoorBreak.h"
#include "game/frame/BalanceManager.h"
#include "game/frame/IDataPersistance.h"
#include "game/frame/Layers.h"
#include "game/hub/RoutePage.h"
#include "game/hub/RoutesBook.h"
#include "game/player/LegAttack.h"
#include "game/shop/SellableGoods.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/sdk/SdkSettings.h"
#include "game/services/AdsControl.h"
#include "game/services/RateControl.h"

namespace Scenes {

namespace {

namespace fs = std::filesystem;
using Report = std::vector<std::string>;

// Turns logged errors into report lines that begin with the place they came from; entries of other
// levels are left out, so a warning does not fail the content.
void AddErrors(const engine::LogCapture& log, const std::string& where, Report& out) {
    for (const engine::LogEntry& e : log.entries())
        if (e.level == engine::LogLevel::Error) out.push_back(where + ": " + e.message);
}

void Append(Report& out, const Report& more) { out.insert(out.end(), more.begin(), more.end()); }

// One save manager's settings and the scene they came from. They are copied as plain values
// because the scene's world is gone by the time CheckSaveSettings compares them.
struct SaveSettings {
    std::string where;
    std::string fileName;
    bool useEncryption = false;
};

// A body fade reaches only materials with "_color", and a material swap re-tints only those: a
// passenger body whose material lacks it stays opaque and loses its status colour.
void CheckFadeMaterials(engine::World& world, const std::string& where, Report& out) {
    for (auto* part : world.FindObjectsOfType<Passengers::PassengerMaterial>(true)) {
        const std::string owner = where + ": " + part->gameObject().name() + " / PassengerMaterial.";
        // A null material passes here; this check judges only materials that are set. The field
        // name is passed in so that the line points to the exact slot, down to the index in
        // meshRenderers.
        auto check = [&](const std::string& field, const engine::Material* m) {
            if (m && !m->HasProperty("_color"))
                out.push_back(owner + field + " \"" + m->name + "\" has no \"_color\"");
        };
        check("defaultMat", part->defaultMat.get());
        check("translucentMat", part->translucentMat.get());
        for (std::size_t i = 0; i < part->meshRenderers.size(); ++i)
            if (engine::Renderer* r = part->meshRenderers[i].get())
                check("meshRenderers[" + std::to_string(i) + "]", r->sharedMaterial().get());
    }
}

// The inspector's data: hit ranges whose maximum lies above the minimum (the hit divides by
// their width), a service with levels and a leave point at two or more door buttons, and no
// virtual camera that would outrank the caught view.
void CheckInspectors(engine::World& world, const std::string& where, Report& out) {
    for (auto* c : world.FindObjectsOfType<Controllers::Controller>(true)) {
        const std::string owner = where + ": " + c->gameObject().name() + " / Controller.";
        auto range = [&](const char* name, float min, float max) {
            // Equal ends are reported too, since the width would be 0: 5 to 5 fails, 5 to 6
            // passes. The negated form also catches a NaN at either end, for which every
            // comparison is false.
            if (!(max > min))
                out.push_back(owner + "max" + name + " (" + std::to_string(max) + ") is not above min" + name + " (" +
                              std::to_string(min) + ")");
        };
        range("ImpactToGetHit", c->minImpactToGetHit, c->maxImpactToGetHit);
        range("MassToGetHit", c->minMassToGetHit, c->maxMassToGetHit);
        range("TimeToStop", c->minTimeToStop, c->maxTimeToStop);
        range("DamageWhenGetHit", c->minDamageWhenGetHit, c->maxDamageWhenGetHit);
    }
    for (auto* m : world.FindObjectsOfType<Controllers::ControllerManager>(true)) {
        const std::string owner = where + ": " + m->gameObject().name() + " / ControllerManager.";
        if (m->controllerStrategies.empty()) out.push_back(owner + "controllerStrategies holds no level");
        int withButtons = 0;
        // A leave point counts only when both its location and its door button are set, so three
        // entries of which two lack a button give 1 and are reported.
        for (const auto& l : m->controllerLeaveBusLocations) withButtons += l.LeaveBusLocation && l.DoorButton ? 1 : 0;
        if (withButtons < 2)
            out.push_back(owner + "controllerLeaveBusLocations has " + std::to_string(withButtons) +
                          " leave points with a door button, not two or more");
    }
    for (auto* v : world.FindObjectsOfType<engine::VirtualCamera>(true)) {
        // Cameras in a controller's own hierarchy are left out; the limit holds for the remaining
        // cameras of the scene.
        if (v->GetComponentInParent<Controllers::Controller>()) continue;
        // An equal priority is reported as well, because the caught view wins for certain only
        // when it stands strictly above the others.
        if (v->priority >= Controllers::CatchPlayerTrigger::kCaughtPriority)
            out.push_back(where + ": " + v->gameObject().name() + " / VirtualCamera.priority " +
                          std::to_string(v->priority) + " is not below the caught view's " +
                          std::to_string(Controllers::CatchPlayerTrigger::kCaughtPriority));
    }
}

// The seller's data: its mandatory goods fit its offer slots, which fit its counter, and every
// stop but the last has a spawn location left for the seller beside its most passengers.
void CheckSellers(engine::World& world, const std::string& where, Report& out) {
    for (auto* m : world.FindObjectsOfType<Shopkeepers::ShopkeeperManager>(true)) {
        const std::string owner = where + ": " + m->gameObject().name() + " / ShopkeeperManager.";
        // Counts the goods that must be on offer. Which of the two optional flags decides depends
        // on the manager's isEndless, so the same factory can be mandatory in one mode and
        // optional in the other. Empty factory slots are passed over.
        int mandatory = 0;
        for (const auto& f : m->sellableItemFactories)
            if (f && !(m->isEndless ? f->IsOptionalToSellInEndless() : f->IsOptionalToSell())) ++mandatory;
        if (mandatory > m->sellableItemsSlots)
            out.push_back(owner + "sellableItemsSlots (" + std::to_string(m->sellableItemsSlots) + ") is below its " +
                          std::to_string(mandatory) + " mandatory goods");
        // The counter's size is known only to the seller, so one is built from the prefab to count
        // its spawn locations. With 2 mandatory goods, 3 slots and 4 counter places both tests
        // pass; with 5 slots the second one reports.
        engine::GameObject* seller = m->shopkeeperPrefab ? engine::Instantiate(m->shopkeeperPrefab) : nullptr;
        if (auto* s = seller ? seller->GetComponent<Shopkeepers::Shopkeeper>() : nullptr) {
            const int counter = static_cast<int>(s->sellableItemsSpawnLocations.size());
            if (m->sellableItemsSlots > counter)
                out.push_back(owner + "sellableItemsSlots (" + std::to_string(m->sellableItemsSlots) +
                              ") is above the seller's " + std::to_string(counter) + " counter slots");
        }
        // Removed at once, so that the checks that follow in the same world do not report this
        // trial seller's components as part of the scene.
        if (seller) world.DestroyImmediate(seller);
    }
    std::vector<Bus::Stops::BusStop*> stops = world.FindObjectsOfType<Bus::Stops::BusStop>(true);
    // Stops matter here only if the scene has a seller manager, and with a single stop there is no
    // stop before the last to check.
    if (world.FindObjectsOfType<Shopkeepers::ShopkeeperManager>(true).empty() || stops.size() < 2) return;
    // The search gives no order to rely on, and the last stop can be left out only once the stops
    // stand in order of their index.
    std::sort(stops.begin(), stops.end(), [](auto* a, auto* b) { return a->Index() < b->Index(); });
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        const Bus::Stops::BusStop* stop = stops[i];
        // Equality is a failure: 6 locations with at most 6 passengers leave none for the seller,
        // while 7 leave one.
        if (static_cast<int>(stop->spawnLocations.size()) <= stop->maxPassengers)
            out.push_back(where + ": " + stop->gameObject().name() + " / BusStop.spawnLocations (" +
                          std::to_string(stop->spawnLocations.size()) + ") leave no place for the seller beside " +
                          std::to_string(stop->maxPassengers) + " passengers");
    }
}

// Builds the start of a report line, such as "prefab Crate: Lid / BoxCollider.", and ends it with
// a dot so that the caller can add a field name straight away.
std::string Owner(const std::string& where, const engine::Component& c) {
    return where + ": " + c.gameObject().name() + " / " + engine::ComponentTypeName(c) + ".";
}

// The book's first page needs no route before it: only a Suburbs route opens without one.
void CheckRoutesBooks(engine::World& world, const std::string& where, Report& out) {
    for (auto* book : world.FindObjectsOfType<Routes::RoutesBook>(true)) {
        // A book without pages, or with an empty first page, has no first route to judge. Later
        // pages are not looked at, since they may open after another route.
        if (book->Pages().empty() || !book->Pages().front()) continue;
        const auto& route = book->Pages().front()->GetRoute();
        if (route && route->routeType != Routes::RouteType::Suburbs)
            out.push_back(Owner(where, *book) + "the first route (\"" + route->routeNameTag + "\") is of kind " +
                          std::to_string(static_cast<int>(route->routeType)) + ", not Suburbs");
    }
}

// The endless ring puts a corner every quarter of its locations, and its stops draw their
// crowds from the passengers table.
void CheckEndlessRings(engine::World& world, const std::string& where, Report& out) {
    for (auto* e : world.FindObjectsOfType<Endless::EndlessManager>(true)) {
        // Four locations are the least that give each quarter one of its own; 4 pass and 3 are
        // reported.
        if (e->chunkLocations.size() < 4)
            out.push_back(Owner(where, *e) + "chunkLocations holds " + std::to_string(e->chunkLocations.size()) +
                          " locations, fewer than 4");
        if (e->chunkIndexPassengersAmounts.empty())
            out.push_back(Owner(where, *e) + "chunkIndexPassengersAmounts, the passengers table, is empty");
    }
}

// The door-breaking rule breaks one of the scene's door buttons.
void CheckDoorBreakRule(engine::World& world, const std::string& where, Report& out) {
    // Inactive buttons count too. One button anywhere in the scene satisfies the rule, so the
    // managers are searched only when there is none.
    const bool hasButtons = !world.FindObjectsOfType<Bus::Doors::DoorButton>(true).empty();
    if (hasButtons) return;
    for (auto* m : world.FindObjectsOfType<SuddenRules::SuddenRulesManager>(true))
        for (const auto& rule : m->suddenRulesOptions)
            if (dynamic_cast<const SuddenRules::Rules::RuleDoorBreak*>(rule.get()))
                out.push_back(Owner(where, *m) + "suddenRulesOptions lists \"" + rule->nameKey +
                              "\", but the scene has no door button");
}

// A save-aware component that is not on an active object when the scene starts is never
// collected, so its state is neither loaded nor saved.
void CheckSaveAware(engine::World& world, const std::string& where, Report& out) {
    const auto managers = world.FindObjectsOfType<DataPersistance::DataPersistanceManager>(true);
    for (auto* p : world.FindObjectsOfType<DataPersistance::IDataPersistance>(true)) {
        // The interface knows nothing of game objects, so the component is reached by a cross
        // cast; it supplies the object and type names for the report line.
        const auto* c = dynamic_cast<const engine::Component*>(p);
        if (!c) continue;
        // A place in any one manager's list is enough. Without managers the loop does not run,
        // listed stays false, and the message names the missing manager instead of the list.
        bool listed = false;
        for (auto* m : managers)
            for (const auto& ref : m->DataPersistanceObjects()) listed = listed || ref.get() == p;
        if (!listed)
            out.push_back(Owner(where, *c) + (managers.empty() ? "is save-aware, but no DataPersistanceManager saves it"
                                                               : "is save-aware, but not in the DataPersistanceManager's "
                                                                 "list taken when the scene started"));
    }
}

// Queries report triggers too: a large trigger volume on a mask the ray, the placement checks,
// the pickups or the passengers use would stand in their way.
constexpr int kTriggerFreeMask =
    Layers::kInteractionRayMask | Layers::kSittingObstaclesMask | Layers::kPickupablesMask | Layers::kPassengersMask;
constexpr float kLargeTriggerVolume = 2.f;  // cubic metres; a person is about 0.2

void CheckTriggerLayers(engine::World& world, const std::string& where, Report& out) {
    for (auto* c : world.FindObjectsOfType<engine::Collider>(true)) {
        if (!c->isTrigger()) continue;
        // A box's own size, so that a turned one is not taken for its larger bounds.
        const auto* box = dynamic_cast<const engine::BoxCollider*>(c);
        // The size is scaled by the object's world scale, and the absolute value keeps a mirrored
        // box from giving a negative volume. A box of 6 by 0.1 by 2 holds 1.2 and is skipped
        // below, while its bounds after a 45 degree turn about the short axis of 2 would measure
        // about 37. Other collider shapes have only their bounds to go by.
        const engine::Vector3 size =
            box ? glm::abs(box->size() * box->transform().lossyScale()) : c->bounds().size();
        // A volume of exactly 2 is still checked; only smaller ones pass.
        if (size.x * size.y * size.z < kLargeTriggerVolume) continue;
        const int layer = c->gameObject().layer();
        // The layer number becomes a bit, and one bit shared with the combined mask is enough for
        // a report.
        if (Layers::MaskOf(layer) & kTriggerFreeMask)
            out.push_back(Owner(where, *c) + "a large trigger volume is on layer " + std::to_string(layer) +
                          ", which the interaction, obstacle, pickup or passenger masks hold");
    }
}

// The kick and the lucky charm start at the first level their upgrade sells.
void CheckStartingLevels(engine::World& world, const std::string& where, Report& out) {
    for (auto* m : world.FindObjectsOfType<Shopkeepers::ShopkeeperManager>(true))
        for (const auto& f : m->sellableItemFactories) {
            namespace Goods = Handing::Shop::SellableItems;
            if (auto* leg = dynamic_cast<const Goods::SellableLegUpgradeFactory*>(f.get())) {
                // An upgrade that lists no level has no first one to compare with, and front() may
                // not be called on an empty list.
                if (leg->legLevelStrategies.empty()) continue;
                auto first = engine::Assets::Load<Utils::LegLevelStrategy>(leg->legLevelStrategies.front());
                // Levels are compared by address, not by content, so this relies on the loader
                // handing out one shared object for one name. A separate level object with equal
                // values would be reported.
                for (auto* kick : world.FindObjectsOfType<Player::LegAttack>(true))
                    if (kick->LevelStrategy() != first.get())
                        out.push_back(Owner(where, *kick) + "levelStrategy is not the first level its upgrade sells (\"" +
                                      leg->legLevelStrategies.front() + "\")");
            } else if (auto* charm = dynamic_cast<const Goods::SellableLuckyCharmUpgradeFactory*>(f.get())) {
                if (charm->luckyCharmLevelStrategies.empty()) continue;
                auto first = engine::Assets::Load<Utils::LuckyCharmLevelStrategy>(charm->luckyCharmLevelStrategies.front());
                // The same comparison as for the kick, made against each balance manager of the
                // scene.
                for (auto* balance : world.FindObjectsOfType<Balance::BalanceManager>(true))
                    if (balance->luckyCharmLevelStrategy.get() != first.get())
                        out.push_back(Owner(where, *balance) +
                                      "luckyCharmLevelStrategy is not the first level its upgrade sells (\"" +
                                      charm->luckyCharmLevelStrategies.front() + "\")");
            }
        }
}

// Every picture the scene asks for and assets/ does not hold: its images' sprites (hidden ones
// too), the sprites its pieces entered in the sprite table (photos, icons, marks shown later) and
// its materials' textures. A picture missing is drawn as a plain square, so each is reported,
// once, where it is first asked for.
void CheckTextures(engine::World& world, const std::string& where, Report& out) {
    const fs::path root = engine::Assets::root();
    // Takes a path without its extension, relative to the asset root, and the one who asks.
    // Sprites are looked for under sprites/, while a material's texture gives its whole path.
    const auto need = [&](const std::string& path, const std::string& who) {
        if (fs::is_regular_file(root / (path + ".png"))) return;
        // The text after the asker's name is the same for each request of one picture, so it
        // serves as the key against repeats. As the report is shared by the whole run, a picture
        // missing in two scenes is listed for the first scene only.
        const std::string what = " asks for " + path + ".png, which is not under assets/";
        if (std::none_of(out.begin(), out.end(), [&](const std::string& l) { return l.ends_with(what); }))
            out.push_back(who + what);
    };
    for (engine::Image* image : world.FindObjectsOfType<engine::Image>(true))
        if (!image->sprite.empty()) need("sprites/" + image->sprite, Owner(where, *image) + "sprite");
    // The table is read after the scene has been built and stepped, so names entered during those
    // steps are included.
    for (const std::string& name : engine::Sprites::Names()) need("sprites/" + name, where + ": the sprite table");
    // A renderer may carry several materials, each with several textures; empty slots and empty
    // texture names ask for nothing.
    for (engine::Renderer* r : world.FindObjectsOfType<engine::Renderer>(true))
        for (const auto& m : r->sharedMaterials())
            if (m)
                for (const auto& [property, texture] : m->textures())
                    if (!texture.empty()) need(texture, Owner(where, *r) + "material \"" + m->name + "\" " + property);
}

// Builds one scene in a world of its own, runs it a few frames and reports what it logged and
// left unset.
void CheckScene(const std::string& where, const std::function<void(engine::World&)>& build, int frames, Report& out,
                std::vector<SaveSettings>& saves) {
    // The world and the capture are made before the build, so errors logged while the scene loads
    // are caught too. Both end with this function, which keeps one scene's objects and messages
    // out of the next one's report.
    engine::World world;
    engine::LogCapture log;
    build(world);
    // The frames give the components' start and update code a chance to run, so the checks below
    // see the state it leaves and not only the data as built.
    world.StepFrames(frames);
    Append(out, engine::FindUnsetReferences(where));
    CheckFadeMaterials(world, where, out);
    CheckInspectors(world, where, out);
    CheckSellers(world, where, out);
    CheckRoutesBooks(world, where, out);
    CheckEndlessRings(world, where, out);
    CheckDoorBreakRule(world, where, out);
    CheckSaveAware(world, where, out);
    CheckTriggerLayers(world, where, out);
    CheckStartingLevels(world, where, out);
    CheckTextures(world, where, out);
    // Gathered here and not judged, because one scene's settings can be wrong only in comparison
    // with another's.
    for (auto* dpm : world.FindObjectsOfType<DataPersistance::DataPersistanceManager>(true))
        saves.push_back({where, dpm->fileName, dpm->useEncryption});
    // Read last, so that errors logged by the checks themselves, for instance while the trial
    // seller is built, are reported as well.
    AddErrors(log, where, out);
}

// The counterpart of CheckScene for a single prefab. It runs only the checks that make sense for
// an object alone; those about stops, door buttons, save managers and the like need a whole scene
// around it.
void CheckPrefab(const std::string& name, int frames, Report& out) {
    const std::string where = "prefab " + name;
    engine::World world;
    engine::LogCapture log;
    // A prefab that builds nothing is reported, and the remaining steps still run, so an error
    // logged during the attempt reaches the report beside this line.
    if (!engine::Instantiate(engine::Prefab::Named(name))) out.push_back(where + ": builds no object");
    world.StepFrames(frames);
    Append(out, engine::FindUnsetReferences(where));
    CheckFadeMaterials(world, where, out);
    CheckInspectors(world, where, out);
    CheckTriggerLayers(world, where, out);
    CheckTextures(world, where, out);
    AddErrors(log, where, out);
}

// Every save manager writes the same file with the same scrambling, or a save made in one
// scene cannot be read in another.
void CheckSaveSettings(const std::vector<SaveSettings>& saves, Report& out) {
    for (const SaveSettings& s : saves) {
        // The first scene sets the measure, so with files a, b, a only the second is reported, and
        // if the first is the odd one out all the others are. The element is read inside the loop,
        // where the list cannot be empty.
        const SaveSettings& first = saves.front();
        if (s.fileName != first.fileName || s.useEncryption != first.useEncryption)
            out.push_back(s.where + ": DataPersistanceManager saves to \"" + s.fileName + "\" (encryption " +
                          (s.useEncryption ? "on" : "off") + "), but " + first.where + " saves to \"" +
                          first.fileName + "\" (encryption " + (first.useEncryption ? "on" : "off") + ")");
    }
}

// Gives forward slashes on every platform, which the folder tests such as "data/" in CheckAssets
// depend on.
std::string Generic(const fs::path& p) { return p.generic_string(); }

// Compares the first eight bytes with kSignature; the picture itself is not decoded. A file that
// cannot be opened or is shorter than eight bytes fails the read and counts as no PNG.
bool IsPng(const fs::path& file) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::ifstream in(file, std::ios::binary);
    unsigned char head[8] = {};
    return in.read(reinterpret_cast<char*>(head), 8) && std::equal(head, head + 8, kSignature);
}

void CheckDataAsset(const std::string& file, const engine::AssetKinds& kinds, Report& out) {
    // "data/money/bill_5.json" -> "money/bill_5"
    std::string path = file.substr(5, file.size() - 5 - 5);
    // The path has lost the 5 characters of "data/" and the 5 of ".json": 22 characters become 12.
    // The caller admits only names longer than 10 characters, so the length cannot wrap below 0
    // and the path is not empty.
    const engine::AssetKinds::Kind* kind = kinds.Find(path);
    if (!kind) {
        out.push_back(file + ": no loader reads this kind of asset");
        return;
    }
    // Each asset gets a world and a capture of its own, so a logged error is put down to the file
    // that caused it.
    engine::World world;
    engine::LogCapture log;
    const bool loaded = kind->loader(path);
    if (!loaded) out.push_back(file + ": does not load as " + kind->typeName);
    AddErrors(log, file, out);
}

void CheckLocales(const fs::path& root, Report& out) {
    engine::World world;
    engine::LogCapture log;
    auto& settings = engine::LocalizationSettings::Instance();
    const auto& locales = settings.availableLocales();
    if (locales.empty()) out.push_back("locales/locales.json: lists no locale");
    for (const auto& locale : locales) {
        const fs::path dir = root / "locales" / locale.code;
        // Tested first because iterating a folder that does not exist throws. The loop then goes
        // on to the next locale, so one missing folder does not hide problems in the others.
        if (!fs::is_directory(dir)) {
            out.push_back("locales/" + locale.code + ": the listed locale has no folder");
            continue;
        }
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().extension() != ".json") continue;
            const std::string table = entry.path().stem().string();
            // The file's stem is the table's name, so each JSON file in a locale's folder has to
            // load under that name and that locale's code.
            if (!settings.GetTable(table, locale.code))
                out.push_back("locales/" + locale.code + "/" + table + ".json: does not load as a string table");
        }
    }
    AddErrors(log, "locales", out);
}

void CheckInputMaps(const fs::path& root, Report& out) {
    // Having no input folder is no problem: there is then nothing to load.
    if (!fs::is_directory(root / "input")) return;
    for (const auto& entry : fs::directory_iterator(root / "input")) {
        if (entry.path().extension() != ".json") continue;
        const std::string file = "input/" + entry.path().filename().string();
        // Made anew in each round, or the errors of one map would be repeated under the names of
        // all the maps after it.
        engine::World world;
        engine::LogCapture log;
        if (!engine::InputActionAsset::Load(entry.path().stem().string()))
            out.push_back(file + ": does not load as an input action asset");
        AddErrors(log, file, out);
    }
}

// Every listed clip has its sound in audio/, as long as the list says (the game times some of
// its steps by a clip's length), and every sound there is a listed clip's.
void CheckClipSounds(const fs::path& root, Report& out) {
    engine::World world;
    engine::LogCapture log;
    const fs::path dir = root / engine::ClipSamples::kFolder;
    // The first direction, from the list to the files; the second loop goes from the files back to
    // the list, and only the two together find both a clip without sound and a sound without clip.
    for (const auto& [name, clip] : engine::AudioClips::All()) {
        const std::string file = std::string(engine::ClipSamples::kFolder) + "/" + name + ".wav";
        if (!fs::is_regular_file(root / file)) {
            out.push_back(file + ": the listed clip " + name + " has no sound");
            continue;
        }
        auto samples = engine::ClipSamples::Of(*clip);
        // A hundredth of a second is allowed for rounding: 2.005 s against a listed 2 s passes,
        // 2.02 s is reported. The test is skipped when no samples could be had, since there is no
        // length to compare.
        if (samples && std::abs(samples->seconds() - clip->length) > 0.01)
            out.push_back(file + ": lasts " + engine::ToString(static_cast<float>(samples->seconds())) +
                          " s, but data/audio/clips.json gives " + engine::ToString(clip->length) + " s");
    }
    // Missing clips are reported above even when the folder does not exist; this guard only keeps
    // the iterator from throwing.
    if (fs::is_directory(dir))
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string file = std::string(engine::ClipSamples::kFolder) + "/" + entry.path().filename().string();
            if (entry.path().extension() != ".wav") out.push_back(file + ": not a WAV sound");
            else if (!engine::AudioClips::Has(entry.path().stem().string()))
                out.push_back(file + ": no clip of data/audio/clips.json plays it");
        }
    AddErrors(log, "audio", out);
}

// A text resource is a list of lines; the name lists must hold at least one name.
void CheckTextResources(const fs::path& root, Report& out) {
    if (!fs::is_directory(root / "text")) return;
    for (const auto& entry : fs::directory_iterator(root / "text")) {
        if (entry.path().extension() != ".txt") continue;
        const std::string file = "text/" + entry.path().filename().string();
        engine::LogCapture log;
        // Loaded by its stem, as the game names it. A file that loads but holds nothing except
        // spaces, tabs and line breaks counts as empty, because such a list would offer no name.
        auto text = engine::TextResources::Load(entry.path().stem().string());
        if (!text)
            out.push_back(file + ": does not load as a text resource");
        else if (text->find_first_not_of(" \t\r\n") == std::string::npos)
            out.push_back(file + ": holds no line");
        AddErrors(log, file, out);
    }
}

// The stand-ins' settings and the store link, each read by its own reader.
void CheckServiceSettings(const std::string& file, Report& out) {
    const std::string stem = fs::path(file).stem().string();
    // Only files directly in sdk/ are accepted. The readers below are chosen by the stem alone, so
    // sdk/old/store.json would otherwise pass for sdk/store.json.
    if (!file.ends_with(".json") || fs::path(file).parent_path() != "sdk") {
        out.push_back(file + ": no loader reads this kind of asset");
        return;
    }
    engine::World world;
    engine::LogCapture log;
    // Two stems have readers among the game's services and are tried first; the others go to the
    // engine's settings check. That one gives no result for a stem it does not know, which leads
    // to the last branch, and an empty list for a file without problems.
    if (stem == "store") {
        if (Services::RateControl::ReadPackageId().empty()) out.push_back(file + ": gives no package id");
    } else if (stem == "default_mediation") {
        if (Services::DataAdsMediationConfig::Read(Services::AdsControl::ReadDefaultData()).status !=
            Services::DataAdsMediationConfig::ReadStatus::Read)
            out.push_back(file + ": is no readable mediation set-up");
    } else if (auto problems = engine::sdk::CheckSettingsFile(stem)) {
        for (const std::string& p : *problems) out.push_back(p);
        return;  // the problems are the logged errors
    } else {
        out.push_back(file + ": no service reads it");
    }
    AddErrors(log, file, out);
}

void CheckAssets(const engine::AssetKinds& kinds, Report& out) {
    const fs::path root = engine::Assets::root();
    // Without the folder nothing below can run, and the recursive iterator would throw, so the
    // missing root becomes the only line of this part.
    if (!fs::is_directory(root)) {
        out.push_back("assets: no folder at " + root.string());
        return;
    }
    // The names are collected before any is checked, so that they can be sorted: the order of a
    // directory walk is unspecified, and two runs over the same files should report in the same
    // order.
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        // Lexically: a linked file (the CJK font) is named where it lies in assets/.
        if (entry.is_regular_file()) files.push_back(Generic(entry.path().lexically_relative(root)));
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        // A search from the end that may start only at position 0 is a test for a prefix. The
        // folder decides which check applies, and the extension is judged within it.
        if (file.rfind("data/", 0) == 0) {
            // The name "data/.json" has exactly 10 characters and no asset name between its two
            // ends, so it is reported instead of being passed on.
            if (file.size() > 10 && file.ends_with(".json")) CheckDataAsset(file, kinds, out);
            else out.push_back(file + ": not a JSON data asset");
        } else if (file.rfind("sprites/", 0) == 0) {
            // Pictures the HUD draws by sprite name.
            if (!file.ends_with(".png") || !IsPng(root / file)) out.push_back(file + ": not a PNG picture");
        } else if (file.rfind("fonts/", 0) == 0) {
            // Faces the labels name; the CJK face links to the system's package.
            if (!file.ends_with(".ttf") && !file.ends_with(".otf") && !file.ends_with(".ttc"))
                out.push_back(file + ": not a font file");
        } else if (file.rfind("sdk/", 0) == 0) {
            CheckServiceSettings(file, out);
        } else if (file.rfind("locales/", 0) != 0 && file.rfind("input/", 0) != 0 &&
                   file.rfind("text/", 0) != 0 && file.rfind("audio/", 0) != 0) {
            // The four folders excluded by the condition are read as wholes by the calls after
            // this loop, so their files are not reported here; a file in an unknown folder, or
            // directly in the root, is.
            out.push_back(file + ": no loader reads this kind of asset");
        }
    }
    // These run once per folder instead of once per file, because some of them also look for what
    // is absent, such as a listed locale's folder or a clip's sound.
    CheckLocales(root, out);
    CheckInputMaps(root, out);
    CheckTextResources(root, out);
    CheckClipSounds(root, out);
}

}  // namespace

// The only function here that is visible outside. The scenes and compositions are gone through in
// any case, the prefabs and assets only when the input asks for them, and an empty result means
// that nothing was reported.
std::vector<std::string> RunContentCheck(const ContentCheckInput& input, const engine::AssetKinds& kinds) {
    Report out;
    std::vector<SaveSettings> saves;
    // With everyRegisteredScene set, the scenes named in the input are ignored and the list is
    // filled from the build settings; numbers without a registered scene are left out.
    std::vector<int> scenes = input.everyRegisteredScene ? std::vector<int>{} : input.scenes;
    if (input.everyRegisteredScene)
        for (int i = 0; i < engine::SceneManager::sceneCountInBuildSettings(); ++i)
            if (engine::SceneManager::IsRegistered(i)) scenes.push_back(i);
    for (int index : scenes) {
        const std::string where = "scene " + std::to_string(index) + " " + engine::SceneManager::NameOf(index);
        // The builder is called inside CheckScene, once its world and capture exist, so a failure
        // to load is logged where it can be reported.
        CheckScene(where, [index](engine::World& w) { w.LoadSceneNow(index); }, input.frames, out, saves);
    }
    for (const auto& [name, build] : input.compositions) {
        // A composition has no number in the build settings, so an empty scene with its name is
        // made first and its builder then fills it. From there it passes through the same checks
        // as a numbered scene.
        CheckScene("scene " + name,
                   [&, name = name](engine::World& w) {
                       w.NewEmptyScene(name);
                       build();
                   },
                   input.frames, out, saves);
    }
    // Placed after both loops, so that a composition's save settings are held against those of the
    // numbered scenes too.
    CheckSaveSettings(saves, out);
    if (input.checkPrefabs)
        for (const std::string& name : engine::Prefabs::Names()) CheckPrefab(name, input.frames, out);
    if (input.checkAssets) CheckAssets(kinds, out);
    return out;
}

}  // namespace Scenes
