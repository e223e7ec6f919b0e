/*
 * Simulates an ad network: loads and shows are decided from settings or queued scripts, logged,
 * and answered later through a worker, not inside the call. A filled load stores an ad under a
 * fresh id, and a show uses that ad up. Banners and native ads pick fill or fail in the same way
 * as full-screen loads. The ads, banners and held requests sit in one shared block that delayed
 * answers also keep hold of. With a player watching, an overlay component takes over the end of
 * the show; otherwise the outcome is known at once or held until a finish call.
 */
#include "engine/sdk/AdNetworkService.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "engine/scene/UiBuilder.h"
#include "engine/sdk/SdkSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace engine::sdk {

const char* FormatName(AdFormat f) {
    switch (f) {
        case AdFormat::AppOpen: return "APPOPEN";
        case AdFormat::Interstitial: return "INTER";
        case AdFormat::Rewarded: return "REWARDED";
        case AdFormat::Banner: return "BANNER";
        case AdFormat::Native: return "NATIVE";
    }
    // Reached only by a value outside the enumerators, such as a cast integer; callers still get a
    // valid, empty string.
    return "";
}

// An entry lives from its fill until Destroy. Showing it only clears `ready`, so unit, revenue and
// format can still be read when the show ends.
struct AdNetworkService::Ad {
    AdFormat format = AdFormat::Interstitial;
    std::string unit;
    double revenue = 0.0;
    bool ready = false;
};

// `view` stays empty when no player watches; `shown` is then the only record of whether the banner
// is on screen.
struct AdNetworkService::Banner {
    std::string unit;
    bool top = false;
    BannerEvents events;
    std::map<std::string, std::string> extras;
    bool loaded = false;
    bool shown = false;
    Ref<GameObject> view;
};

// Held by shared_ptr so that a load answer, which captures its own copy, still has valid maps to
// write to if the service has gone by then.
struct AdNetworkService::Shared {
    std::map<AdId, Ad> ads;
    std::map<AdId, Banner> banners;
    // Ads, native ads and banners draw from this one counter, so no id is used twice across the
    // two maps. It starts at 1, which leaves 0 as the "no ad" value of a failed LoadResult.
    AdId nextId = 1;
    struct HeldShow {
        AdId ad = 0;
        ShowEvents events;
    };
    // Oldest first: FinishShow ends the show that has been held longest.
    std::deque<HeldShow> heldShows;
    struct HeldLoad {
        std::string unit;
        std::function<void(const LoadResult&)> done;
    };
    std::map<AdFormat, std::deque<HeldLoad>> heldLoads;
};

// ---- the overlays -----------------------------------------------------------------------

namespace {

// The higher order lies on top: full-screen ads use 1100 and banners 1050, so an ad covers a
// banner. The root is kept across scene loads, so a scene change during an ad does not lose its
// hidden event.
Canvas* OverlayCanvas(ObjectBuilder& root, int order) {
    auto* canvas = root.Add<Canvas>([order](Canvas& c) { c.sortingOrder = order; });
    root.With<CanvasScaler>([](CanvasScaler& s) {
        s.uiScaleMode = ScaleMode::ScaleWithScreenSize;
        s.referenceResolution = {1280.f, 720.f};
        s.matchWidthOrHeight = 0.5f;
    });
    World::Current().DontDestroyOnLoad(*root.go());
    return canvas;
}

// The pivot is fixed at the centre. Where the anchors stretch, `size` is added to the parent's
// span, so {-40, 0} means 40 units narrower than the parent.
Label* Text(Transform& parent, const char* name, const Vector2& amin, const Vector2& amax, const Vector2& pos,
            const Vector2& size, std::string_view text, float fontSize, const Color& color, TextAnchor anchor) {
    auto* l = MakeUi(name, &parent).Rect(amin, amax, {0.5f, 0.5f}, pos, size).AddLabel(text, fontSize, anchor);
    l->color = color;
    return l;
}

}  // namespace

/// A full-screen ad on the screen, waiting for the player.
class AdOverlay final : public Component {
public:
    bool rewardedAd = false;
    double closeAfter = 5.0;
    double elapsed = 0.0;
    bool granted = false;
    AdNetworkService::ShowEvents events;
    Ref<Label> countdown;
    Ref<GameObject> closeButton;
    Ref<Label> closeLabel;
    Ref<GameObject> skipButton;

    void Update() override {
        // Unscaled time keeps the countdown running while the game is paused with a time scale of
        // 0.
        elapsed += Time::unscaledDeltaTime;
        const double left = closeAfter - elapsed;
        if (left > 0.0) {
            // Rounded up so the text never reads 0 while time is left: with closeAfter 5 and
            // elapsed 0.4, left is 4.6 and the text says 5.
            const int s = static_cast<int>(std::ceil(left));
            countdown->SetText(rewardedAd ? "Reward in " + std::to_string(s) + " s" : "Close in " + std::to_string(s) + " s");
            return;
        }
        // `granted` makes this run once, although Update comes here every frame after the time is
        // up. The reward is posted before any Close below can post hidden, even when both fall in
        // the same frame.
        if (rewardedAd && !granted) {
            granted = true;
            countdown->SetText("Reward granted");
            countdown->color = Color(0.25f, 0.8f, 0.35f, 1.f);
            if (auto* skip = skipButton.get()) skip->SetActive(false);
            if (events.rewarded) World::Current().PostToMainThread(events.rewarded);
        } else if (!rewardedAd) {
            countdown->SetText("");
        }
        // The keys and pad buttons below are read only from this point on, because the countdown
        // branch returns first. The player cannot dismiss the card early with them.
        if (!closeButton->activeSelf()) closeButton->SetActive(true);
        const auto* pad = Gamepad::current();
        if (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::Return) ||
            Input::GetKeyDown(KeyCode::Space) ||
            (pad && (pad->buttonSouth().wasPressedThisFrame() || pad->buttonEast().wasPressedThisFrame())))
            Close();
    }
    /// The close control; a rewarded ad closed before its end grants nothing.
    void Close() {
        // Posted to the queue instead of called here, so the game's handler does not run in the
        // middle of this component's update or click handling.
        if (events.hidden) World::Current().PostToMainThread(events.hidden);
        // Emptied so that a second Close, for example a click and a key press together, finds no
        // handler and posts hidden only once.
        events = {};
        World::Current().Destroy(&gameObject());
    }
    /// Shown before its end: the rewarded card's skip control.
    void Skip() {
        // Does nothing once the time is up; from then on the card is left through Close, with the
        // reward already granted.
        if (elapsed < closeAfter) Close();
    }
};

namespace {

void ShowOverlay(AdFormat format, const std::string& network, double seconds, AdNetworkService::ShowEvents events) {
    ObjectBuilder root("AdOverlay");
    OverlayCanvas(root, 1100);
    // The overlay receives its events here and becomes their only owner; Close posts the last of
    // them before destroying the object.
    auto* overlay = root.Add<AdOverlay>([&](AdOverlay& o) {
        o.rewardedAd = format == AdFormat::Rewarded;
        o.closeAfter = seconds;
        o.events = std::move(events);
    });
    // The dimmed game behind takes every touch, so nothing of the game is hit through the ad.
    MakeUi("Shade", &root.transform()).Fill().AddImage(Color(0.02f, 0.03f, 0.05f, 0.86f));
    auto card = MakeUi("Card", &root.transform());
    card.Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {760.f, 520.f})
        .AddImage(Color(0.96f, 0.96f, 0.97f, 1.f));
    auto& c = card.transform();
    // Only rewarded and app-open have their own wording; any other format is labelled as an
    // interstitial.
    const char* kind = format == AdFormat::Rewarded ? "Rewarded ad"
                       : format == AdFormat::AppOpen ? "App-open ad"
                                                     : "Interstitial ad";
    auto tag = MakeUi("Tag", &c);
    tag.Rect({0.f, 1.f}, {0.f, 1.f}, {0.f, 1.f}, {20.f, -20.f}, {64.f, 34.f}).AddImage(Color(0.95f, 0.75f, 0.2f, 1.f));
    Text(tag.transform(), "TagText", {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {0.f, 0.f}, "Ad", 22.f,
         Color(0.1f, 0.08f, 0.05f, 1.f), TextAnchor::MiddleCenter)
        ->fontStyle = FontStyle::Bold;
    Text(c, "Kind", {0.f, 1.f}, {1.f, 1.f}, {40.f, -37.f}, {-180.f, 40.f}, std::string(kind) + "  ·  " + network, 24.f,
         Color(0.35f, 0.37f, 0.42f, 1.f), TextAnchor::MiddleLeft);
    auto art = MakeUi("Art", &c);
    art.Rect({0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 10.f}, {-40.f, -180.f}).AddImage(Color(0.2f, 0.45f, 0.75f, 1.f));
    auto* headline = Text(art.transform(), "Headline", {0.f, 0.5f}, {1.f, 1.f}, {0.f, 0.f}, {-40.f, 0.f},
                          "Try the stand-in game of the week!", 38.f, Color(1.f, 1.f, 1.f, 1.f), TextAnchor::MiddleCenter);
    headline->fontStyle = FontStyle::Bold;
    Text(art.transform(), "Body", {0.f, 0.f}, {1.f, 0.5f}, {0.f, 0.f}, {-40.f, 0.f},
         "This is where the network's ad plays. Nothing is bought or installed.", 24.f, Color(0.9f, 0.93f, 1.f, 1.f),
         TextAnchor::MiddleCenter);
    // Update uses the countdown and the close button without a null check, so both must be
    // assigned before the overlay's first update. The skip button is checked, since only rewarded
    // cards have one.
    overlay->countdown = Text(c, "Countdown", {0.f, 0.f}, {1.f, 0.f}, {0.f, 45.f}, {-40.f, 50.f}, "", 28.f,
                              Color(0.15f, 0.16f, 0.2f, 1.f), TextAnchor::MiddleCenter);
    // The close control, top right of the card; it appears once the ad's time is over.
    auto close = MakeUi("Close", &c);
    close.Rect({1.f, 1.f}, {1.f, 1.f}, {1.f, 1.f}, {-14.f, -14.f}, {130.f, 46.f}).AddImage(Color(0.12f, 0.13f, 0.16f, 1.f));
    close.AddButton()->onClick.Add(overlay, &AdOverlay::Close);
    overlay->closeLabel = Text(close.transform(), "CloseText", {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {0.f, 0.f}, "Close  ✕",
                               24.f, Color(1.f, 1.f, 1.f, 1.f), TextAnchor::MiddleCenter);
    overlay->closeButton = close.go();
    // Starts inactive; AdOverlay::Update turns it on when the time has run out.
    close.go()->SetActive(false);
    if (format == AdFormat::Rewarded) {
        // Leaving a rewarded ad early is allowed; it gives up the reward.
        auto skip = MakeUi("Skip", &c);
        skip.Rect({0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {14.f, 14.f}, {150.f, 40.f})
            .AddImage(Color(0.8f, 0.8f, 0.83f, 1.f));
        skip.AddButton()->onClick.Add(overlay, &AdOverlay::Skip);
        overlay->skipButton = skip.go();
        Text(skip.transform(), "SkipText", {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {0.f, 0.f}, "Skip (no reward)", 18.f,
             Color(0.2f, 0.2f, 0.25f, 1.f), TextAnchor::MiddleCenter);
    }
}

GameObject* BuildBannerView(const std::string& network, bool top) {
    ObjectBuilder root("AdBanner");
    OverlayCanvas(root, 1050);
    auto strip = MakeUi("Strip", &root.transform());
    if (top)
        // A phone banner's 320 x 50, clear of the HUD's middle on 4:3 screens too.
        strip.Rect({1.f, 1.f}, {1.f, 1.f}, {1.f, 1.f}, {-8.f, -8.f}, {320.f, 50.f});
    else
        strip.Rect({0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 0.f}, {728.f, 64.f});
    strip.AddImage(Color(0.98f, 0.97f, 0.92f, 0.97f));
    auto tag = MakeUi("Tag", &strip.transform());
    tag.Rect({0.f, 0.5f}, {0.f, 0.5f}, {0.f, 0.5f}, {10.f, 0.f}, {40.f, 26.f}).AddImage(Color(0.95f, 0.75f, 0.2f, 1.f));
    Text(tag.transform(), "TagText", {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {0.f, 0.f}, "Ad", 17.f,
         Color(0.1f, 0.08f, 0.05f, 1.f), TextAnchor::MiddleCenter);
    // The offsets keep the text clear of the tag: on the 320-wide strip it is 244 wide and centred
    // at 188, so it runs from 66 to 310, while the tag ends at 50.
    Text(strip.transform(), "Text", {0.f, 0.f}, {1.f, 1.f}, {28.f, 0.f}, {-76.f, 0.f},
         network, 17.f, Color(0.15f, 0.16f, 0.2f, 1.f), TextAnchor::MiddleLeft);
    // Returned inactive, because a created banner is hidden until ShowBanner activates its view.
    root.go()->SetActive(false);
    return root.go();
}

}  // namespace

// ---- the service --------------------------------------------------------------------------

AdNetworkService::ReadResult AdNetworkService::ReadBehaviour(const Json& settings, const std::string& source) {
    ReadResult r;
    SettingsReader s(settings, source);
    s.Text("name", r.behaviour.name);
    s.Flag("startSucceeds", r.behaviour.startSucceeds);
    s.Number("latencySeconds", r.behaviour.latencySeconds);
    s.Number("fill", r.behaviour.fill);
    // One load can give at most one fill, so a larger share has no meaning: 1.5 is reported as a
    // problem and then used as 1.
    if (r.behaviour.fill > 1.0) {
        s.Problem("fill", "is more than 1");
        r.behaviour.fill = 1.0;
    }
    // Read through a double and cast back, which drops any fraction. It starts from the current
    // code, so that value survives if the reader leaves the variable alone.
    double code = r.behaviour.failCode;
    s.Number("failCode", code);
    r.behaviour.failCode = static_cast<int>(code);
    s.Number("revenue", r.behaviour.revenue);
    if (const Json* units = s.Member("unitRevenue")) {
        if (!units->is_object()) s.Problem("unitRevenue", "is not an object");
        else
            for (auto it = units->begin(); it != units->end(); ++it) {
                // Entries are judged one by one: a negative or non-numeric value is reported and
                // left out, while the others are kept. Zero is a valid revenue.
                if (it->is_number() && it->get<double>() >= 0.0) r.behaviour.unitRevenue[it.key()] = it->get<double>();
                else s.Problem("unitRevenue", "\"" + it.key() + "\" is not a revenue");
            }
    }
    s.Choice("headlessShow", r.behaviour.headlessShow,
             {{"closed", AdShowOutcome::Closed},
              {"watched", AdShowOutcome::Watched},
              {"displayFailed", AdShowOutcome::DisplayFailed}});
    s.Number("closeAfterSeconds", r.behaviour.closeAfterSeconds);
    s.Number("rewardSeconds", r.behaviour.rewardSeconds);
    r.problems = s.problems();
    return r;
}

AdNetworkService::AdNetworkService(std::string settingsName)
    : shared_(std::make_shared<Shared>()), worker_(World::Current()) {
    // Used as the network's name only when no settings can be read; otherwise the next line
    // replaces the whole behaviour, name included.
    behaviour_.name = settingsName;
    if (auto json = ReadSettings(settingsName)) behaviour_ = ReadBehaviour(*json, "sdk/" + settingsName + ".json").behaviour;
}

// The banner views are objects of the world and go with it.
AdNetworkService::~AdNetworkService() = default;

// Looked up in the current World at each call instead of being kept in a static, so the result
// follows a change of world.
FirstAdNetwork& FirstAdNetwork::Get() { return World::Current().GetSystem<FirstAdNetwork>(); }
SecondAdNetwork& SecondAdNetwork::Get() { return World::Current().GetSystem<SecondAdNetwork>(); }

// The log only grows, and it keeps the order of the calls. Entries are written when the call is
// made, not when its answer arrives.
void AdNetworkService::Record(std::string what, AdFormat format, std::string unit,
                              std::map<std::string, std::string> extras) {
    calls_.push_back(Call{std::move(what), format, std::move(unit), Time::time, std::move(extras)});
}

int AdNetworkService::Count(const std::string& what, AdFormat format) const {
    int n = 0;
    // Each comparison adds 1 or 0. Both the word and the format must match, so loads of different
    // formats are counted apart.
    for (const auto& c : calls_) n += c.what == what && c.format == format;
    return n;
}

void AdNetworkService::Answer(double seconds, std::function<void()> fn) { worker_.Answer(seconds, std::move(fn)); }

void AdNetworkService::Start(std::function<void(bool)> done) {
    // A start has no format of its own and is filed under Interstitial; Count must be asked with
    // that format to find it.
    Record("start", AdFormat::Interstitial, "");
    // Read now, so a SetBehaviour call during the latency does not change the answer to this
    // start.
    const bool ok = behaviour_.startSucceeds;
    Answer(behaviour_.latencySeconds, [done = std::move(done), ok] {
        if (done) done(ok);
    });
}

void AdNetworkService::QueueLoad(AdFormat format, AdLoadScript script) { loadScripts_[format].push_back(script); }
void AdNetworkService::QueueShow(AdShowOutcome outcome) { showScripts_.push_back(outcome); }

void AdNetworkService::Load(AdFormat format, const std::string& unit, std::function<void(const LoadResult&)> done) {
    Record("load", format, unit);
    AdLoadScript script;
    // A queued script goes first and leaves the fill counter alone, so scripted loads do not shift
    // the spread of the unscripted ones.
    if (auto& q = loadScripts_[format]; !q.empty()) {
        script = q.front();
        q.pop_front();
    } else {
        // An even spread of fills: load k fills when ceil((k+1) * fill) passes ceil(k * fill).
        const int k = loadsDone_[format]++;
        // With fill 0.25, load 0 gives 1 > 0 and fills, loads 1 to 3 give 1 > 1 and fail, and load
        // 4 gives 2 > 1 and fills again. The 1e-9 stops a product that lands a hair above a whole
        // number from being rounded up to the next one.
        const bool fills = std::ceil((k + 1) * behaviour_.fill - 1e-9) > std::ceil(k * behaviour_.fill - 1e-9);
        script.kind = fills ? AdLoadScript::Kind::Fill : AdLoadScript::Kind::Fail;
        script.errorCode = behaviour_.failCode;
    }
    // Held before revenue is settled or an answer is scheduled; FinishLoad later sends the request
    // through this method again with its own script.
    if (script.kind == AdLoadScript::Kind::Pending) {
        shared_->heldLoads[format].push_back({unit, std::move(done)});
        return;
    }
    // Negative means "not given": the unit's own revenue is used if there is one, else the general
    // one. A scripted 0 is kept as 0.
    if (script.revenue < 0.0) {
        auto it = behaviour_.unitRevenue.find(unit);
        script.revenue = it != behaviour_.unitRevenue.end() ? it->second : behaviour_.revenue;
    }
    Answer(behaviour_.latencySeconds,
           [s = shared_, format, unit, script, network = behaviour_.name, done = std::move(done)] {
               LoadResult r;
               r.unit = unit;
               r.format = FormatName(format);
               r.network = network;
               if (script.kind == AdLoadScript::Kind::Fill) {
                   r.ok = true;
                   // The id is taken when the answer runs, so ids follow the order of the answers,
                   // and failed loads use none.
                   r.ad = s->nextId++;
                   r.revenue = script.revenue;
                   // Stored before `done` is called, because the callback may show the new ad
                   // straight away.
                   s->ads[r.ad] = Ad{format, unit, script.revenue, true};
               } else {
                   r.errorCode = script.errorCode;
                   r.error = script.errorCode == 204 ? "No fill" : "Load failed with code " + std::to_string(script.errorCode);
               }
               if (done) done(r);
           });
}

bool AdNetworkService::FinishLoad(AdFormat format, AdLoadScript script) {
    auto& q = shared_->heldLoads[format];
    if (q.empty()) return false;
    // Taken out of the queue before Load runs, since a Pending script would append the request to
    // this same queue again.
    auto held = std::move(q.front());
    q.pop_front();
    // Answered as a fresh load of the same unit.
    loadScripts_[format].push_front(script);
    Load(format, held.unit, std::move(held.done));
    return true;
}

bool AdNetworkService::IsReady(AdId ad) const {
    auto it = shared_->ads.find(ad);
    return it != shared_->ads.end() && it->second.ready;
}

// An unknown or already destroyed id is ignored.
void AdNetworkService::Destroy(AdId ad) { shared_->ads.erase(ad); }

void AdNetworkService::Show(AdId ad, ShowEvents events) {
    auto it = shared_->ads.find(ad);
    // Logged even for an unknown id, with an empty unit and Interstitial as the format, so a
    // failed show attempt can be counted too.
    Record("show", it != shared_->ads.end() ? it->second.format : AdFormat::Interstitial,
           it != shared_->ads.end() ? it->second.unit : "");
    AdShowOutcome outcome = behaviour_.headlessShow;
    bool player = false;
    // A scripted outcome wins over a watching player, so no overlay opens for it. The script is
    // used up even if the ad then proves not ready.
    if (!showScripts_.empty()) {
        outcome = showScripts_.front();
        showScripts_.pop_front();
    } else if (playerWatches) {
        player = true;
    }
    if (it == shared_->ads.end() || !it->second.ready) return EndShow(ad, AdShowOutcome::DisplayFailed, std::move(events), 0.0);
    // One load pays for one show: showing the same id again ends in displayFailed until a new ad
    // is loaded.
    it->second.ready = false;
    if (player || outcome == AdShowOutcome::Pending) {
        // Displayed and paid now; the end waits for the player (or the test).
        const Ad& a = it->second;
        // Micros are millionths of the revenue: 0.002 becomes 2000. Rounding instead of truncating
        // avoids losing one to floating-point error.
        Paid paid{std::llround(a.revenue * 1e6), a.revenue, "USD", a.unit, FormatName(a.format), behaviour_.name};
        auto displayed = events.displayed;
        auto onPaid = events.paid;
        Answer(0.0, [displayed, onPaid, paid] {
            if (displayed) displayed();
            if (onPaid) onPaid(paid);
        });
        // The overlay gets only the rewarded and hidden handlers; displayed and paid are already
        // scheduled above and must not be sent twice.
        if (player)
            ShowOverlay(a.format, behaviour_.name,
                        a.format == AdFormat::Rewarded ? behaviour_.rewardSeconds : behaviour_.closeAfterSeconds,
                        ShowEvents{{}, events.rewarded, events.hidden, {}, {}});
        else
            shared_->heldShows.push_back({ad, std::move(events)});
        return;
    }
    EndShow(ad, outcome, std::move(events), 0.0);
}

bool AdNetworkService::FinishShow(AdShowOutcome outcome) {
    // Pending is refused because it would not end anything; the held show stays in the queue.
    if (shared_->heldShows.empty() || outcome == AdShowOutcome::Pending) return false;
    auto held = std::move(shared_->heldShows.front());
    shared_->heldShows.pop_front();
    // Both were sent when the show began, and EndShow would otherwise send them a second time.
    held.events.displayed = nullptr;
    held.events.paid = nullptr;
    // The ad has already been reported as displayed, so a display failure is turned into a plain
    // close.
    EndShow(held.ad, outcome == AdShowOutcome::DisplayFailed ? AdShowOutcome::Closed : outcome, std::move(held.events), 0.0);
    return true;
}

void AdNetworkService::EndShow(AdId ad, AdShowOutcome outcome, ShowEvents events, double delay) {
    auto it = shared_->ads.find(ad);
    Paid paid;
    AdFormat format = AdFormat::Interstitial;
    // Everything needed is copied out now, so destroying the ad before the answer runs does no
    // harm. If the ad is already gone, the format stays Interstitial and no reward is given.
    if (it != shared_->ads.end()) {
        paid = Paid{std::llround(it->second.revenue * 1e6), it->second.revenue, "USD", it->second.unit,
                    FormatName(it->second.format), behaviour_.name};
        format = it->second.format;
    }
    // The game sees a fixed order: displayed, paid, rewarded if earned, then hidden. A display
    // failure sends its own event and nothing else.
    Answer(delay, [outcome, events = std::move(events), paid, format] {
        if (outcome == AdShowOutcome::DisplayFailed) {
            if (events.displayFailed) events.displayFailed(-23, "The ad is not ready to be shown");
            return;
        }
        if (events.displayed) events.displayed();
        if (events.paid) events.paid(paid);
        if (outcome == AdShowOutcome::Watched && format == AdFormat::Rewarded && events.rewarded) events.rewarded();
        if (events.hidden) events.hidden();
    });
}

// ---- banners -------------------------------------------------------------------------------

AdNetworkService::AdId AdNetworkService::CreateBanner(const std::string& unit, bool top, BannerEvents events) {
    Record("createBanner", AdFormat::Banner, unit);
    const AdId id = shared_->nextId++;
    Banner& b = shared_->banners[id];
    b.unit = unit;
    b.top = top;
    b.events = std::move(events);
    // Decided once, at creation: a banner made while no player watches never gets a view, even if
    // playerWatches is set later.
    if (playerWatches) b.view = BuildBannerView(behaviour_.name, top);
    return id;
}

void AdNetworkService::SetBannerExtra(AdId banner, const std::string& key, const std::string& value) {
    auto it = shared_->banners.find(banner);
    if (it == shared_->banners.end()) return;
    it->second.extras[key] = value;
    // Only the pair just set is logged, not all the extras gathered so far.
    Record("bannerExtra", AdFormat::Banner, it->second.unit, {{key, value}});
}

void AdNetworkService::LoadBanner(AdId banner, std::map<std::string, std::string> extras) {
    auto it = shared_->banners.find(banner);
    if (it == shared_->banners.end()) return;
    Record("load", AdFormat::Banner, it->second.unit, extras);
    AdLoadScript script;
    if (auto& q = loadScripts_[AdFormat::Banner]; !q.empty()) {
        script = q.front();
        q.pop_front();
    } else {
        // Banners have their own counter, so their fills are spread independently of the other
        // formats.
        const int k = loadsDone_[AdFormat::Banner]++;
        const bool fills = std::ceil((k + 1) * behaviour_.fill - 1e-9) > std::ceil(k * behaviour_.fill - 1e-9);
        script.kind = fills ? AdLoadScript::Kind::Fill : AdLoadScript::Kind::Fail;
        script.errorCode = behaviour_.failCode;
    }
    if (script.kind == AdLoadScript::Kind::Pending) return;
    if (script.revenue < 0.0) script.revenue = behaviour_.revenue;
    Answer(behaviour_.latencySeconds, [s = shared_, banner, script, network = behaviour_.name] {
        // Looked up again by id because the banner may have been destroyed during the latency; in
        // that case no event is sent.
        auto b = s->banners.find(banner);
        if (b == s->banners.end()) return;
        if (script.kind == AdLoadScript::Kind::Fail) {
            if (b->second.events.failed) b->second.events.failed(script.errorCode);
            return;
        }
        b->second.loaded = true;
        // Called before `shown` is tested, so a handler that calls ShowBanner here still gets the
        // paid event for this load. A banner that stays hidden reports no payment.
        if (b->second.events.loaded) b->second.events.loaded();
        // A banner on screen earns its impression when it loads.
        if (b->second.shown && b->second.events.paid)
            b->second.events.paid(Paid{std::llround(script.revenue * 1e6), script.revenue, "USD", b->second.unit,
                                       FormatName(AdFormat::Banner), network});
    });
}

void AdNetworkService::ShowBanner(AdId banner) {
    auto it = shared_->banners.find(banner);
    if (it == shared_->banners.end()) return;
    Record("showBanner", AdFormat::Banner, it->second.unit);
    it->second.shown = true;
    // The view can be empty, without a window or after its object has gone; the flag above is set
    // either way.
    if (auto* go = it->second.view.get()) go->SetActive(true);
}

void AdNetworkService::HideBanner(AdId banner) {
    auto it = shared_->banners.find(banner);
    if (it == shared_->banners.end()) return;
    Record("hideBanner", AdFormat::Banner, it->second.unit);
    it->second.shown = false;
    if (auto* go = it->second.view.get()) go->SetActive(false);
}

void AdNetworkService::DestroyBanner(AdId banner) {
    auto it = shared_->banners.find(banner);
    if (it == shared_->banners.end()) return;
    Record("destroyBanner", AdFormat::Banner, it->second.unit);
    // The view is destroyed through the entry, so this must come before the erase, which ends the
    // iterator's validity.
    if (auto* go = it->second.view.get()) World::Current().Destroy(go);
    shared_->banners.erase(it);
}

bool AdNetworkService::BannerShown(AdId banner) const {
    auto it = shared_->banners.find(banner);
    // An unknown or destroyed banner counts as not shown.
    return it != shared_->banners.end() && it->second.shown;
}

// ---- native --------------------------------------------------------------------------------

void AdNetworkService::LoadNative(const std::string& unit, std::function<void(AdId, const NativeAssets&)> loaded) {
    Record("load", AdFormat::Native, unit);
    AdLoadScript script;
    if (auto& q = loadScripts_[AdFormat::Native]; !q.empty()) {
        script = q.front();
        q.pop_front();
    } else {
        const int k = loadsDone_[AdFormat::Native]++;
        const bool fills = std::ceil((k + 1) * behaviour_.fill - 1e-9) > std::ceil(k * behaviour_.fill - 1e-9);
        // No error code is copied, since a failed native load has no callback to carry it.
        script.kind = fills ? AdLoadScript::Kind::Fill : AdLoadScript::Kind::Fail;
    }
    // Pending ends here too and is not held, so FinishLoad finds nothing to finish for native ads.
    if (script.kind != AdLoadScript::Kind::Fill) return;
    const double revenue = script.revenue < 0.0 ? behaviour_.revenue : script.revenue;
    Answer(behaviour_.latencySeconds, [s = shared_, unit, revenue, loaded = std::move(loaded)] {
        const AdId id = s->nextId++;
        // Registered like any other ad before the callback runs, so IsReady and Destroy work on
        // the id that `loaded` receives.
        s->ads[id] = Ad{AdFormat::Native, unit, revenue, true};
        NativeAssets a;
        a.headline = "Night Tram Tycoon";
        a.body = "Build the city's late-night lines and keep every stop lit.";
        a.callToAction = "INSTALL";
        a.logoWidth = 20;
        a.logoHeight = 20;
        a.imageWidth = 1280;
        a.imageHeight = 720;
        if (loaded) loaded(id, a);
    });
}

}  // namespace engine::sdk
