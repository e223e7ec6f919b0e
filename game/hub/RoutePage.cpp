/*
 * Fills one page from a route, lifts its covers as grades allow and starts the chosen shift's
 * scene. RoutesBook first calls SetRoutesBook, then Initialize, which stores the route, loader and
 * scene ids, and later PopulateNotes, which needs that stored route for the night threshold.
 * Whether a shift is open is not stored separately: it is read from the enabled state of its start
 * button.
 */
#include "game/hub/RoutePage.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/locale/LocalizeStringEvent.h"
#include "engine/ui/Image.h"
#include "game/bus/AssessmentManager.h"
#include "game/bus/Route.h"
#include "game/frame/AsyncLoader.h"
#include "game/frame/Button3D.h"
#include "game/hub/RoutesBook.h"

namespace Routes {

namespace {
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* go = o.get()) go->SetActive(on);
}
void Enable(const engine::Ref<Utils::Button3D>& b, bool on) {
    if (Utils::Button3D* button = b.get()) button->SetEnabled(on);
}
}  // namespace

void RoutePage::Start() {
    // StartScene reads the scene ids at the click, so it does not matter whether Start runs before
    // or after Initialize.
    if (Utils::Button3D* day = startRouteButton.get())
        day->OnButtonClicked.AddFor(this, [this] { StartScene(false); });
    if (Utils::Button3D* night = startNightRouteButton.get())
        night->OnButtonClicked.AddFor(this, [this] { StartScene(true); });
}

void RoutePage::SetRoutesBook(RoutesBook* book) { _routesBook = book; }

const std::string& RoutePage::NoteSprite(char note) const {
    // The function returns a reference, so the fallback must outlive the call; characters outside
    // the list, including the blank that means no grade, share this one empty string.
    static const std::string none;
    switch (note) {
        case 'A': return aNoteSprite;
        case 'B': return bNoteSprite;
        case 'C': return cNoteSprite;
        case 'D': return dNoteSprite;
        case 'E': return eNoteSprite;
        case 'F': return fNoteSprite;
        case 'S': return sNoteSprite;
        default: return none;
    }
}

void RoutePage::Bind(engine::LocalizeStringEvent* text, const std::string& tag) {
    // An empty tag leaves the text's current reference alone. With no live localization service,
    // the reference is built directly from "Routes" and the tag.
    if (!text || tag.empty()) return;
    auto* localization = engine::LiveInstance(localizationManagerSocket);
    text->SetStringReference(localization ? localization->GetRoutesString(tag) : engine::LocalizedString{"Routes", tag});
}

void RoutePage::Initialize(std::shared_ptr<const Route> route, const Route* prevRoute, Utils::AsyncLoader* asyncLoader) {
    _route = std::move(route);
    _asyncLoader = asyncLoader;
    if (!_route) return;
    _routeSceneId = _route->sceneId;
    _nightRouteSceneId = _route->nightSceneId;
    if (engine::Image* image = routeImage.get()) image->sprite = _route->routeSprite;
    // The loop runs over the page's slots, not the route's pictures: with four slots and two
    // pictures, slots 2 and 3 are cleared, and a fifth picture would have no place.
    for (std::size_t i = 0; i < passengersImages.size(); ++i)
        if (engine::Image* slot = passengersImages[i].get())
            slot->sprite = i < _route->passengersImages.size() ? _route->passengersImages[i] : std::string();
    for (std::size_t i = 0; i < additionalItemsImages.size(); ++i)
        if (engine::Image* slot = additionalItemsImages[i].get())
            slot->sprite = i < _route->additionalItemsImages.size() ? _route->additionalItemsImages[i] : std::string();
    if (_route->routeType == RouteType::Suburbs) {
        Show(routeLockedPanel, false);
        Enable(startRouteButton, true);
    } else if (engine::Image* prev = previousRouteImage.get()) {
        // A first page of another kind has no route before it to show.
        prev->sprite = prevRoute ? prevRoute->routeSprite : std::string();
    }
    if (engine::Image* unlock = nightRouteUnlockNoteImage.get())
        unlock->sprite = NoteSprite(_route->NoteToUnlockNightRoute());
    if (_route->nightRouteUnlocked) OpenNight();
    Bind(routeNameText.get(), _route->routeNameTag);
    Bind(routeDescriptionText.get(), _route->routeDescriptionTag);
    Bind(routeFeaturesText.get(), _route->routeFeaturesTag);
    Bind(nightRouteFeaturesText.get(), _route->nightRouteFeaturesTag);
}

void RoutePage::OpenRoute() {
    Show(routeLockedPanel, false);
    Enable(startRouteButton, true);
    Show(startRouteTMPObject, true);
    if (engine::Image* prev = previousRouteImage.get()) prev->gameObject().SetActive(false);
}

void RoutePage::OpenNight() {
    Enable(startNightRouteButton, true);
    Show(nightRouteLockedPanel, false);
    Show(startNightRouteTMPObject, true);
}

void RoutePage::PopulateNotes(char routeNote, char nightRouteNote, char prevRouteNote) {
    using Assessment::AssessmentManager;
    // A blank means no grade and leaves the panel untouched. An 'F' is still a grade and is shown,
    // though as the previous route's grade it opens nothing below.
    if (routeNote != ' ') {
        Show(routeNotePanel, true);
        if (engine::Image* image = routeNoteImage.get()) image->sprite = NoteSprite(routeNote);
        // Without a route the threshold is -1; the >= 0 test then keeps a rank of 0 or more from
        // passing it and opening the night shift.
        const int threshold = _route ? AssessmentManager::NoteRank(_route->NoteToUnlockNightRoute()) : -1;
        const int rank = AssessmentManager::NoteRank(routeNote);
        if (threshold >= 0 && rank >= threshold) OpenNight();
    }
    if (nightRouteNote != ' ') {
        Show(nightRouteNotePanel, true);
        if (engine::Image* image = nightRouteNoteImage.get()) image->sprite = NoteSprite(nightRouteNote);
    }
    if (prevRouteNote != ' ' && prevRouteNote != 'F') OpenRoute();
}

void RoutePage::StartScene(bool isNight) {
    // The event follows the load request and is raised even when there is no loader, so a listener
    // cannot take it as proof that a scene is loading.
    if (Utils::AsyncLoader* loader = _asyncLoader.get()) loader->LoadScene(isNight ? _nightRouteSceneId : _routeSceneId);
    OnSceneStartLoad.Raise();
}

void RoutePage::FoldToRight() {
    if (engine::Animator* a = animator.get()) a->SetTrigger("FoldToRight");
}
void RoutePage::FoldToLeft() {
    if (engine::Animator* a = animator.get()) a->SetTrigger("FoldToLeft");
}
void RoutePage::Unfold() {
    if (engine::Animator* a = animator.get()) a->SetTrigger("Unfold");
}

void RoutePage::UnsetAnimationIsPlaying() {
    // The book refuses page flips while its _animationPlaying flag is set; this hands it the end
    // of the fold.
    if (RoutesBook* book = _routesBook.get()) book->UnsetAnimationIsPlaying();
}

void RoutePage::UnlockRoutesTemp() {
    // Opens both shifts without looking at grades, and nothing in this class closes them again.
    Enable(startRouteButton, true);
    Enable(startNightRouteButton, true);
    Show(routeLockedPanel, false);
    Show(nightRouteLockedPanel, false);
    Show(startRouteTMPObject, true);
    Show(startNightRouteTMPObject, true);
}

bool RoutePage::DayStartOpen() const {
    const Utils::Button3D* b = startRouteButton.get();
    return b && b->enabled();
}
bool RoutePage::NightStartOpen() const {
    const Utils::Button3D* b = startNightRouteButton.get();
    return b && b->enabled();
}

}  // namespace Routes
