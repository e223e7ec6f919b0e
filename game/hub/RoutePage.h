#pragma once
// One page of the routes book: the route's picture, name, description and features, its
// passengers and extra items, the grades earned in its day and night shifts, and the two start
// buttons. A route of kind Suburbs is open from the start; any other opens once the route
// before it has a day grade of E or better; the night shift opens at the route's grade
// threshold or when the route opens it from the start. Grades only ever open covers.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/frame/ILocalizationManager.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class Label;
class LocalizeStringEvent;
}  // namespace engine
namespace Utils {
class AsyncLoader;
class Button3D;
}  // namespace Utils

namespace Routes {

class Route;
class RoutesBook;

class RoutePage : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Image> routeImage;
    engine::Ref<engine::GameObject> routeLockedPanel;
    engine::Ref<engine::Image> previousRouteImage;
    engine::Ref<engine::GameObject> routeNotePanel;
    engine::Ref<engine::Image> routeNoteImage;
    std::vector<engine::Ref<engine::Image>> passengersImages;
    std::vector<engine::Ref<engine::Image>> additionalItemsImages;
    engine::Ref<engine::Image> nightRouteUnlockNoteImage;
    engine::Ref<engine::GameObject> nightRouteLockedPanel;
    engine::Ref<engine::GameObject> nightRouteNotePanel;
    engine::Ref<engine::Image> nightRouteNoteImage;
    engine::Ref<Utils::Button3D> startRouteButton, startNightRouteButton;
    engine::Ref<engine::GameObject> startRouteTMPObject, startNightRouteTMPObject;
    std::string fNoteSprite, eNoteSprite, dNoteSprite, cNoteSprite, bNoteSprite, aNoteSprite, sNoteSprite;
    engine::Event<> OnSceneStartLoad;
    /// Finds the route texts when the scene has a localization service.
    std::shared_ptr<Localization::LocalizationManagerSocket> localizationManagerSocket;
    // The route's texts, bound to its tags when the page is initialized.
    engine::Ref<engine::LocalizeStringEvent> routeNameText, routeDescriptionText, routeFeaturesText,
        nightRouteFeaturesText;

    void Start() override;

    void Initialize(std::shared_ptr<const Route> route, const Route* prevRoute, Utils::AsyncLoader* asyncLoader);
    void PopulateNotes(char routeNote, char nightRouteNote, char prevRouteNote);
    void StartScene(bool isNight);
    void FoldToRight();
    void FoldToLeft();
    void Unfold();
    /// The end of a fold (an animation event).
    void UnsetAnimationIsPlaying();
    void UnlockRoutesTemp();

    const std::shared_ptr<const Route>& GetRoute() const { return _route; }
    void SetRoutesBook(RoutesBook* book);
    /// The picture of a grade; none for a character that is no grade.
    const std::string& NoteSprite(char note) const;
    bool DayStartOpen() const;
    bool NightStartOpen() const;

private:
    void OpenRoute();
    void OpenNight();
    void Bind(engine::LocalizeStringEvent* text, const std::string& tag);

    engine::Ref<Utils::AsyncLoader> _asyncLoader;
    engine::Ref<RoutesBook> _routesBook;
    std::shared_ptr<const Route> _route;
    int _routeSceneId = 0, _nightRouteSceneId = 0;
};

}  // namespace Routes
