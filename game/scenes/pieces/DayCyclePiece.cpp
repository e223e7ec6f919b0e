/*
 * Builds the panels that carry the player from one shift to the next, hides each one, and stores
 * it where the HUD or the end-of-game menu will look for it. BuildDayCycle makes the menu first
 * and then runs the panel builders in turn, passing one DayCyclePiece through them to collect the
 * controls. At run time the report's continue button opens the shop, and closing the shop starts
 * the next day. The shop must be built before the offers, which keep a pointer to it.
 */
#include "game/scenes/pieces/DayCyclePiece.h"

#include <memory>
#include <string>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Assets.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/core/Transform.h"
#include "engine/scene/UiBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/bus/GameEndManager.h"
#include "game/frame/GameManager.h"
#include "game/frame/PauseMenu.h"
#include "game/hub/ChangeShiftPanel.h"
#include "game/hub/GameEndMenu.h"
#include "game/hub/ModalWindowSelection.h"
#include "game/hub/MoreMoneyPanel.h"
#include "game/hub/MoreTicketPanel.h"
#include "game/hub/ShopItem.h"
#include "game/hub/ShopItemData.h"
#include "game/hub/ShopPanel.h"
#include "game/hub/ShopUI.h"
#include "game/passengers/DiscontentBar.h"
#include "game/player/UIManager.h"
#include "game/scenes/kit/UiKit.h"
#include "game/services/RatePanel.h"

namespace Scenes {

namespace {

using engine::AnchorPreset;
using engine::Color;
using engine::MakeUi;
using engine::Vector2;

constexpr const char* kTable = "DayCycle";
// The offers lie over the pause panel that an empty roll brings; the rating prompt over them.
constexpr int kOfferSortingOrder = 40;
// Used both as the clip's length and as the time of its event, so the event falls exactly on the
// clip's end. Changing just one of them would cut the picture short or leave the event out of
// reach.
constexpr float kShowShiftLength = 0.6f;

const Color kCover(0.f, 0.f, 0.f, 0.6f);
const Color kCard(0.1f, 0.12f, 0.18f, 0.97f);
const Color kRow(0.16f, 0.18f, 0.26f, 1.f);
const Color kInk(0.1f, 0.08f, 0.05f, 1.f);
const Color kGold(0.95f, 0.68f, 0.12f, 1.f);
const Color kGreenButton(0.3f, 0.72f, 0.35f, 1.f);
const Color kBlueButton(0.3f, 0.55f, 0.9f, 1.f);
const Color kGreyButton(0.55f, 0.57f, 0.62f, 1.f);
const Color kRedButton(0.82f, 0.3f, 0.25f, 1.f);

// The returned root is the object the builders hide and register; the card and everything on it
// are its children and go with it.
engine::UiBuilder Cover(engine::Transform* parent, const std::string& name) {
    auto root = MakeUi(name, parent).Fill();
    root.AddImage(kCover);
    return root;
}

engine::UiBuilder Card(engine::GameObject* root, Vector2 size) {
    auto card = MakeUi("Card", root).Anchor(AnchorPreset::Center, {0.f, 0.f}, size);
    card.AddImage(kCard);
    return card;
}

// The title stretches with the card, so its width is given as a difference: -40 on a card 620 wide
// leaves 580, with 20 free on each side.
engine::Label* Title(engine::GameObject* card, const char* key, float top = -18.f) {
    return LocalizedLabel(MakeUi("Title", card).Anchor(AnchorPreset::StretchTop, {0.f, top}, {-40.f, 52.f}),
                          {kTable, key}, {.size = 38.f, .color = kGold});
}

engine::Button* Button(engine::GameObject* card, const std::string& name, const char* key, const Color& color,
                       AnchorPreset preset, Vector2 at, Vector2 size = {200.f, 64.f}) {
    auto ui = MakeUi(name, card).Anchor(preset, at, size);
    return CaptionedButton(ui, color, {kTable, key}, {.text = {.size = 28.f, .color = kInk}, .inset = 4.f});
}

// The X in a card's corner.
engine::Button* CloseX(engine::GameObject* card, const std::string& name) {
    auto ui = MakeUi(name, card).Anchor(AnchorPreset::TopRight, {-10.f, -10.f}, {52.f, 52.f});
    ui.AddImage(kGreyButton);
    auto* b = ui.AddButton();
    // The letter is a plain label and not an entry of the table, so it stays the same in every
    // language.
    auto* x = MakeUi("Caption", ui.go()).Fill().AddLabel("X", 30.f, engine::TextAnchor::MiddleCenter);
    x->color = kInk;
    // The label covers the button, so it must let the pointer through to the image beneath.
    x->raycastTarget = false;
    return b;
}

// The change-shift picture's animator: "ShowShift" ends in DeactiveChangeShift.
std::shared_ptr<const engine::AnimatorController> ShowShiftController() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "ChangeShiftPanel";
    engine::AnimationClip idle;
    idle.name = "Idle";
    idle.length = 1.f;
    // Idle repeats for as long as nothing else is played, while ShowShift is left at the clip's
    // default for looping.
    idle.loop = true;
    c->clips.push_back(idle);
    engine::AnimationClip show;
    show.name = "ShowShift";
    show.length = kShowShiftLength;
    show.AddEvent(kShowShiftLength, "DeactiveChangeShift");
    c->clips.push_back(show);
    // Each state carries the name of its clip. No transitions are added, so ShowShift has to be
    // started by its state name.
    for (const char* name : {"Idle", "ShowShift"}) {
        engine::AnimatorStateData s;
        s.name = name;
        s.clip = name;
        c->states.push_back(s);
    }
    c->defaultState = "Idle";
    return c;
}

void BuildChangeShift(SceneContext& ctx, DayCyclePiece& p, Player::UIManager& hud, GameEnd::GameEndManager* gameEnd) {
    // The panel component sits on the cover itself, so hiding the root also makes the component's
    // object inactive.
    auto root = Cover(ctx.hudRoot, "ChangeShiftPanel");
    auto* panel = root.Add<Menus::ChangeShiftPanel>();
    auto card = Card(root.go(), {620.f, 380.f});
    Title(card.go(), "ChangeShiftTitle");
    auto picture = MakeUi("ShiftImage", card.go()).Anchor(AnchorPreset::Top, {0.f, -84.f}, {96.f, 96.f});
    picture.AddImage(Color::white(), "RouteShiftNight");
    auto* animator = picture.Add<engine::Animator>();
    animator->SetController(ShowShiftController());
    // Unscaled time keeps the picture moving while the game's time scale is zero.
    animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    // The receiver must be on the animator's own object, and the name must match the clip's event
    // letter for letter. The panel is held through a Ref, so an event that comes after it is
    // destroyed does nothing.
    engine::AnimationEventReceiver::Of(*picture.go())
        .Register("DeactiveChangeShift", panel, [ref = engine::Ref<Menus::ChangeShiftPanel>(panel)](const engine::AnimationEvent&) {
            if (auto* x = ref.get()) x->DeactiveChangeShift();
        });
    panel->changeShiftImage = animator;
    LocalizedLabel(MakeUi("Text", card.go()).Anchor(AnchorPreset::StretchTop, {0.f, -196.f}, {-60.f, 40.f}),
                   {kTable, "ChangeShiftText"}, {.size = 26.f, .color = Color(0.85f, 0.87f, 0.93f, 1.f)});
    p.changeShiftButton = Button(card.go(), "ChangeShiftButton", "NightShift", kGold, AnchorPreset::Bottom, {0.f, 28.f},
                                 {260.f, 70.f});
    p.closeShiftButton = CloseX(card.go(), "CloseShiftButton");
    panel->changeShiftButton = p.changeShiftButton;
    panel->closeShiftButton = p.closeShiftButton;
    // Both close the panel; the first press banks the day's money and starts the night.
    engine::Ref<GameEnd::GameEndManager> end(gameEnd);
    // The HUD and the end manager are separate objects that may go before the panel does, so the
    // handlers hold them by Ref and look them up on each press. With no end manager a press still
    // closes the panel.
    engine::Ref<Player::UIManager> hudRef(&hud);
    // Both buttons get the same handler, so the corner X also leads on to the next shift and is
    // not a way to cancel.
    for (engine::Button* b : {p.changeShiftButton, p.closeShiftButton})
        b->onClick.AddFor(panel, [panel, end, hudRef] {
            // The gate belongs to the panel and not to a button, so a press on one also counts for
            // the other. A refused press returns before anything is closed or banked.
            if (!panel->TakePress()) return;
            if (auto* h = hudRef.get()) h->CloseChangeShiftPanel();
            if (auto* e = end.get()) e->ChangeShift();
        });
    // The main button, not the X, is what the first key or pad press selects.
    root.Add<Utils::ModalWindowSelection>()->firstItem = &p.changeShiftButton->gameObject();
    // The root is hidden once its children are complete; the HUD gets the root below and can show
    // it later.
    root.Active(false);
    hud.changeShiftPanel = root.go();
    // The rating panel is looked up while this panel is built, so it has to be on the HUD by then.
    // It receives the same two buttons; without it this step is skipped.
    if (auto* rate = hud.ratePanel ? hud.ratePanel->GetComponent<Services::ratePanel>() : nullptr) {
        rate->changeShiftButton = p.changeShiftButton;
        rate->closeShiftButton = p.closeShiftButton;
    }
    p.changeShift = panel;
}

// One line of the report: its icon (with the tick it shows for money earned), caption and amount.
void ReportLine(engine::GameObject* card, float y, const char* key, engine::Ref<engine::Image>* icon,
                engine::Ref<engine::Label>& value) {
    // Lines are 44 high and the callers place them 52 apart, which leaves 8 between them. The
    // object's name comes from the key, as in "ReportDayLine".
    auto row = MakeUi(std::string(key) + "Line", card).Anchor(AnchorPreset::StretchTop, {0.f, y}, {-80.f, 44.f});
    // The total line passes no icon. Its caption keeps the same left edge, so it lines up with the
    // others.
    if (icon) {
        auto iconUi = MakeUi("Icon", row.go()).Anchor(AnchorPreset::Left, {0.5f, 0.5f}, {20.f, 0.f}, {36.f, 36.f});
        *icon = iconUi.AddImage(Color::white(), "Uncheck");
        MakeUi("Tick", iconUi.go()).Fill(-4.f).AddImage(Color(0.3f, 1.f, 0.4f, 0.35f))->raycastTarget = false;
    }
    // Caption and value split the row at 65 percent. On the 660 card a row is 580 wide: the
    // caption runs from 52, past the icon, to 377, and the value takes the rest. The -52 in the
    // width cancels the 52 of the offset.
    LocalizedLabel(MakeUi("Caption", row.go()).Rect({0.f, 0.f}, {0.65f, 1.f}, {0.f, 0.5f}, {52.f, 0.f}, {-52.f, 0.f}),
                   {kTable, key}, {.size = 28.f, .anchor = engine::TextAnchor::MiddleLeft});
    // The dash stands until the menu writes an amount through the reference stored here.
    value = MakeUi("Value", row.go())
                .Rect({0.65f, 0.f}, {1.f, 1.f}, {1.f, 0.5f}, {0.f, 0.f}, {0.f, 0.f})
                .AddLabel("-", 30.f, engine::TextAnchor::MiddleRight);
}

void BuildDayReport(SceneContext& ctx, DayCyclePiece& p, Menus::GameEndMenu& menu, Player::UIManager& hud) {
    auto root = Cover(ctx.hudRoot, "DayReportPanel");
    auto card = Card(root.go(), {660.f, 560.f});
    // The title is a plain label because its text depends on the result; the menu is given the
    // label to fill in.
    menu.winTitle = MakeUi("Title", card.go())
                        .Anchor(AnchorPreset::StretchTop, {0.f, -18.f}, {-40.f, 52.f})
                        .AddLabel("", 40.f, engine::TextAnchor::MiddleCenter);
    menu.winTitle->color = kGold;
    ReportLine(card.go(), -92.f, "ReportDay", &menu.morningImage, menu.morningValueText);
    ReportLine(card.go(), -144.f, "ReportNight", &menu.afternoonImage, menu.afternoonValueText);
    ReportLine(card.go(), -196.f, "ReportBonus", &menu.bonusImage, menu.bonusValueText);
    ReportLine(card.go(), -248.f, "ReportMission", &menu.dailyImage, menu.dailyMissionValueText);
    MakeUi("Rule", card.go()).Anchor(AnchorPreset::StretchTop, {0.f, -306.f}, {-80.f, 3.f}).AddImage(kGold);
    ReportLine(card.go(), -322.f, "ReportTotal", nullptr, menu.totalValueText);
    // This needs the label that the total line has just stored, so it must come after that call.
    menu.totalValueText->fontSize = 36.f;
    p.x2 = Button(card.go(), "X2Button", "X2", kGold, AnchorPreset::Bottom, {-150.f, 104.f}, {260.f, 64.f});
    p.proceed = Button(card.go(), "ContinueButton", "Continue", kGreenButton, AnchorPreset::Bottom, {150.f, 104.f},
                       {260.f, 64.f});
    p.hub = Button(card.go(), "HubButton", "Hub", kBlueButton, AnchorPreset::Bottom, {-150.f, 26.f}, {260.f, 60.f});
    p.mainMenu = Button(card.go(), "MenuButton", "Menu", kGreyButton, AnchorPreset::Bottom, {150.f, 26.f}, {260.f, 60.f});
    p.x2->onClick.Add(&menu, &Menus::GameEndMenu::X2WinMoney);
    // Continue does not start the next day by itself. It opens the shop, whose closing does that.
    p.proceed->onClick.Add(&hud, &Player::UIManager::OpenShopPanel);
    p.hub->onClick.Add(&menu, &Menus::GameEndMenu::Hub);
    p.mainMenu->onClick.Add(&menu, &Menus::GameEndMenu::MainMenu);
    root.Add<Utils::ModalWindowSelection>()->firstItem = &p.proceed->gameObject();
    root.Active(false);
    // The same root is stored twice: the menu uses it to show and hide the report, and the piece
    // lets RaiseDayCycle reorder it.
    menu.winGameEndPanel = root.go();
    p.dayReport = root.go();
}

void BuildLostPanel(SceneContext& ctx, DayCyclePiece& p, Menus::GameEndMenu& menu) {
    auto root = Cover(ctx.hudRoot, "LostShiftPanel");
    auto card = Card(root.go(), {640.f, 520.f});
    menu.loseImage = MakeUi("LoseImage", card.go())
                         .Anchor(AnchorPreset::Top, {0.f, -24.f}, {120.f, 120.f})
                         .AddImage(Color::white(), "Caught");
    auto caught = MakeUi("LoseTitle", card.go()).Anchor(AnchorPreset::StretchTop, {0.f, -150.f}, {-40.f, 52.f});
    LocalizedLabel(caught, {kTable, "CaughtTitle"}, {.size = 40.f, .color = Color(1.f, 0.35f, 0.3f, 1.f)});
    // The two titles lie at the same spot and would overprint each other. The menu therefore gets
    // their objects, not their labels, so that it can switch one off.
    menu.loseTitle = caught.go();
    auto mad = MakeUi("LoseTitleMad", card.go()).Anchor(AnchorPreset::StretchTop, {0.f, -150.f}, {-40.f, 52.f});
    LocalizedLabel(mad, {kTable, "MadTitle"}, {.size = 36.f, .color = Color(1.f, 0.55f, 0.2f, 1.f)});
    menu.loseTitleMad = mad.go();
    menu.reasonText = MakeUi("Reason", card.go())
                          .Anchor(AnchorPreset::StretchTop, {0.f, -210.f}, {-60.f, 80.f})
                          .AddLabel("", 28.f, engine::TextAnchor::MiddleCenter);
    auto saveUi = MakeUi("SaveButton", card.go()).Anchor(AnchorPreset::Bottom, {0.f, 110.f}, {300.f, 70.f});
    saveUi.AddImage(kGold);
    p.save = saveUi.AddButton();
    // The menu keeps this label to rewrite it. A localized label would put its table entry back at
    // the next change of language.
    menu.saveTextButton = MakeUi("Text", saveUi.go()).Fill(4.f).AddLabel("Save It!", 32.f, engine::TextAnchor::MiddleCenter);
    menu.saveTextButton->color = kInk;
    menu.saveTextButton->raycastTarget = false;
    // Replay and Rescue have the same place and size, so the menu holds both and has to leave just
    // one of them visible. The pair of places at -130 and 130, each 220 wide, leaves a gap of 40.
    p.replay = Button(card.go(), "ReplayButton", "Replay", kBlueButton, AnchorPreset::Bottom, {-130.f, 28.f}, {220.f, 60.f});
    p.rescue = Button(card.go(), "RescueButton", "Rescue", kGreenButton, AnchorPreset::Bottom, {-130.f, 28.f},
                      {220.f, 60.f});
    p.noThanks = Button(card.go(), "NoThanksButton", "NoThanks", kGreyButton, AnchorPreset::Bottom, {130.f, 28.f},
                        {220.f, 60.f});
    menu.replayButton = p.replay;
    menu.rescueButton = p.rescue;
    p.save->onClick.Add(&menu, &Menus::GameEndMenu::SaveIt);
    // Restart takes an argument, so a lambda passes the 1 where the other buttons bind a method
    // directly. It captures the menu by reference, so the menu must outlive this listener.
    p.replay->onClick.AddFor(&menu, [&menu] { menu.Restart(1); });
    p.rescue->onClick.Add(&menu, &Menus::GameEndMenu::Rescue);
    p.noThanks->onClick.Add(&menu, &Menus::GameEndMenu::NoThanks);
    // Saving is the first choice offered to keys and pads, ahead of giving up.
    root.Add<Utils::ModalWindowSelection>()->firstItem = saveUi.go();
    root.Active(false);
    menu.CatchGameEndPanel = root.go();
    p.lostPanel = root.go();
}

// A row is an item with empty texts; the item fills them from its data asset. Texts and progress
// take the left 60 percent, the buttons are fixed to the right edge.
Menus::ShopItem* ShopRow(engine::GameObject* content, int index, const char* asset, bool isBuyItem) {
    auto row = MakeUi(std::string("ShopRow ") + std::to_string(index), content);
    // The row stretches across the content and has a fixed height of 120. Its vertical place is
    // left to the content's layout group, so each row can be created at offset zero.
    row.Rect({0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, 0.f}, {0.f, 120.f});
    row.AddImage(kRow);
    auto* item = row.Add<Menus::ShopItem>();
    item->itemData = Menus::ShopItemData::Open(asset);
    item->isBuyItem = isBuyItem;
    item->iconImage =
        MakeUi("Icon", row.go()).Anchor(AnchorPreset::Left, {0.f, 0.5f}, {16.f, 0.f}, {88.f, 88.f}).AddImage(Color::white());
    item->titleText = MakeUi("Title", row.go())
                          .Rect({0.f, 1.f}, {0.6f, 1.f}, {0.f, 1.f}, {120.f, -10.f}, {-120.f, 40.f})
                          .AddLabel("", 30.f, engine::TextAnchor::MiddleLeft);
    item->countText = MakeUi("Level", row.go())
                          .Rect({0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {120.f, 44.f}, {90.f, 30.f})
                          .AddLabel("", 24.f, engine::TextAnchor::MiddleLeft);
    // The stock text starts at 210, where the level text ends (120 plus 90), and the -210 makes it
    // stop at the 60 percent mark.
    item->numOfItemText = MakeUi("Stock", row.go())
                              .Rect({0.f, 0.f}, {0.6f, 0.f}, {0.f, 0.f}, {210.f, 44.f}, {-210.f, 30.f})
                              .AddLabel("", 22.f, engine::TextAnchor::MiddleLeft);
    item->numOfItemText->color = Color(0.8f, 0.83f, 0.9f, 1.f);
    // The bar starts under the title at 120. Its width of -130 takes back that offset and 10 more,
    // so it ends 10 short of the 60 percent mark.
    auto track = MakeUi("Progress", row.go()).Rect({0.f, 0.f}, {0.6f, 0.f}, {0.f, 0.f}, {120.f, 14.f}, {-130.f, 16.f});
    track.AddImage(Color(0.08f, 0.08f, 0.1f, 1.f));
    auto fill = MakeUi("Fill", track.go()).Rect({0.f, 0.f}, {1.f, 1.f}, {0.f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
    fill.AddImage(kGold);
    auto* slider = track.Add<engine::Slider>();
    // The slider has a fill but no handle and serves as a gauge. The lower end is fixed here; the
    // upper end is not set by this builder.
    slider->fillRect = fill.rect();
    slider->SetMinValue(0.f);
    item->progressSlider = slider;
    auto buy = MakeUi("UpgradeButton", row.go()).Anchor(AnchorPreset::Right, {1.f, 0.5f}, {-16.f, 0.f}, {170.f, 76.f});
    buy.AddImage(kGreenButton);
    item->upgradeButton = buy.AddButton();
    item->priceText = MakeUi("Price", buy.go()).Fill(4.f).AddLabel("", 32.f, engine::TextAnchor::MiddleCenter);
    item->priceText->color = kInk;
    item->priceText->raycastTarget = false;
    // The upgrade button spans 16 to 186 from the right edge and this one starts at 196, so a gap
    // of 10 remains when both are shown.
    auto more = MakeUi("MoreMoneyButton", row.go()).Anchor(AnchorPreset::Right, {1.f, 0.5f}, {-196.f, 0.f}, {170.f, 76.f});
    more.AddImage(kGold);
    item->moreMoneyButton = more.AddButton();
    // The button carries two lines: the localized caption in its upper half and the price in its
    // lower half.
    LocalizedLabel(MakeUi("Caption", more.go()).Rect({0.f, 0.5f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f}),
                   {kTable, "MoreMoney"}, {.size = 22.f, .color = kInk})
        ->raycastTarget = false;
    item->moreMoneyPriceText = MakeUi("Price", more.go())
                                   .Rect({0.f, 0.f}, {1.f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f})
                                   .AddLabel("", 22.f, engine::TextAnchor::MiddleCenter);
    item->moreMoneyPriceText->color = kInk;
    item->moreMoneyPriceText->raycastTarget = false;
    // The row starts with the upgrade button alone; the item keeps a pointer to this one and can
    // bring it back.
    item->moreMoneyButton->gameObject().SetActive(false);
    return item;
}

void BuildShop(SceneContext& ctx, DayCyclePiece& p, Player::UIManager& hud, Menus::GameEndMenu& menu) {
    auto root = Cover(ctx.hudRoot, "ShopPanel");
    auto* shop = root.Add<Menus::ShopPanel>();
    shop->canvasGroup = root.Add<engine::CanvasGroup>();
    auto card = Card(root.go(), {960.f, 640.f});
    // The component gets the card as its panel, while the HUD gets the cover, which is the object
    // shown and hidden as a whole.
    shop->shopPanel = &card.transform();
    Title(card.go(), "ShopTitle");
    auto* ui = root.Add<Menus::ShopUI>();
    ui->moneyText = MakeUi("Money", card.go())
                        .Anchor(AnchorPreset::TopLeft, {24.f, -22.f}, {220.f, 44.f})
                        .AddLabel("", 34.f, engine::TextAnchor::MiddleLeft);
    ui->moneyText->color = Color(0.4f, 1.f, 0.45f, 1.f);
    MakeUi("MoneySign", card.go()).Anchor(AnchorPreset::TopLeft, {4.f, -22.f}, {20.f, 44.f})
        .AddLabel("$", 34.f, engine::TextAnchor::MiddleLeft)
        ->color = Color(0.4f, 1.f, 0.45f, 1.f);
    // On the 640 card the area is 520 high with its centre 30 below the middle: 90 stays free at
    // the top for title and money, 30 at the bottom. The width leaves 24 on each side.
    auto listUi = MakeUi("Rows", card.go()).Rect({0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, -30.f}, {-48.f, -120.f});
    ListView list = BuildListView(listUi);
    ui->contentBoard = list.scroll;
    // Four rows of 120 with three gaps of 10 come to 510, against a view 520 high.
    if (auto* stack = list.content->GetComponent<engine::VerticalLayoutGroup>()) stack->spacing = 10.f;
    // The index ties three things together: the asset in kShopRows, the slot in shopItems and the
    // purchase in the array below. Reordering one means reordering all of them, and the first row
    // is the one marked as a buy item.
    for (int i = 0; i < 4; ++i) {
        Menus::ShopItem* row = ShopRow(list.content, i, kShopRows[i], i == 0);
        shop->shopItems[static_cast<std::size_t>(i)] = row;
    }
    using Buy = void (Menus::ShopPanel::*)();
    // Entry i is what the button of row i does, so entry 0, BuyTicket, belongs to the row built
    // with isBuyItem set.
    const Buy buys[] = {&Menus::ShopPanel::BuyTicket, &Menus::ShopPanel::UpdateTicketPrice, &Menus::ShopPanel::BuySpeed,
                        &Menus::ShopPanel::BuyLuck};
    for (std::size_t i = 0; i < 4; ++i) {
        Menus::ShopItem* row = shop->shopItems[i].get();
        row->upgradeButton->onClick.Add(shop, buys[i]);
        // When money is short the row leads to the offer panel, which is opened through the HUD
        // and not directly.
        row->moreMoneyButton->onClick.Add(&hud, &Player::UIManager::OpenMoreMoneyPanel);
    }
    p.shopClose = CloseX(card.go(), "ShopCloseButton");
    shop->closeButton = p.shopClose;
    // The X asks the HUD to close the shop. The day is not moved on here but in the listener on
    // OnClosed below.
    p.shopClose->onClick.Add(&hud, &Player::UIManager::CloseShopPanelViaButton);
    // Out of the tutorial the day ends with the shop: the next day follows its closing.
    engine::Ref<Menus::GameEndMenu> menuRef(&menu);
    shop->OnClosed.AddFor(shop, [menuRef] {
        // The manager is looked up when the shop closes, so the tutorial flag is read as it is
        // then. With no manager the game counts as out of the tutorial and the next day starts.
        const Frame::GameManager* gm = Frame::GameManager::instance.get();
        if (gm && gm->isTutorial) return;
        if (auto* m = menuRef.get()) m->NextDay();
    });
    root.Add<Utils::ModalWindowSelection>()->firstItem = &p.shopClose->gameObject();
    root.Active(false);
    hud.shopPanel = root.go();
    p.shop = shop;
}

// The offer gets a canvas with its own sorting order, so it is drawn by that number and not by its
// place among the HUD's children. That keeps it over panels that come later in the hierarchy.
engine::UiBuilder OfferRoot(SceneContext& ctx, const std::string& name) {
    auto root = Cover(ctx.hudRoot, name);
    root.object().Add<engine::Canvas>([](engine::Canvas& c) {
        c.overrideSorting = true;
        c.sortingOrder = kOfferSortingOrder;
    });
    return root;
}

// Both offers have the same shape: one button that takes the reward through the panel's component,
// and an X that closes through the HUD.
void BuildOffers(SceneContext& ctx, DayCyclePiece& p, Player::UIManager& hud) {
    {
        auto root = OfferRoot(ctx, "MoreMoneyPanel");
        auto* panel = root.Add<Menus::MoreMoneyPanel>();
        panel->moreMoneyPanel = &root.transform();
        // The reward must be read before the amount label is made, because the label's text is
        // built from it once. If the asset does not load, the panel's own default is used and
        // shown.
        if (auto data = engine::Assets::Load<Menus::MoreMoneyData>("shop/more_money")) panel->moreMoneyReward = data->moreMoneyReward;
        // The shop pointer is copied now, so BuildShop must already have filled it in.
        panel->shopPanel = p.shop;
        auto card = Card(root.go(), {520.f, 340.f});
        Title(card.go(), "MoreMoneyTitle");
        LocalizedLabel(MakeUi("Text", card.go()).Anchor(AnchorPreset::StretchTop, {0.f, -92.f}, {-60.f, 40.f}),
                       {kTable, "MoreMoneyText"}, {.size = 26.f, .color = Color(0.85f, 0.87f, 0.93f, 1.f)});
        MakeUi("Amount", card.go())
            .Anchor(AnchorPreset::StretchTop, {0.f, -140.f}, {-60.f, 60.f})
            .AddLabel(Menus::MoneyText(static_cast<float>(panel->moreMoneyReward)), 52.f, engine::TextAnchor::MiddleCenter)
            ->color = Color(0.4f, 1.f, 0.45f, 1.f);
        p.moreMoneyGet = Button(card.go(), "GetMoneyButton", "WatchAd", kGold, AnchorPreset::Bottom, {0.f, 28.f},
                                {260.f, 70.f});
        p.moreMoneyClose = CloseX(card.go(), "MoreMoneyCloseButton");
        p.moreMoneyGet->onClick.Add(panel, &Menus::MoreMoneyPanel::GetMoney);
        p.moreMoneyClose->onClick.Add(&hud, &Player::UIManager::CloseMoreMoneyPanel);
        // The first key or pad press selects the offer's button; refusing takes a further move to
        // the X.
        root.Add<Utils::ModalWindowSelection>()->firstItem = &p.moreMoneyGet->gameObject();
        root.Active(false);
        hud.moreMoneyPanel = root.go();
        p.moreMoney = panel;
    }
    {
        auto root = OfferRoot(ctx, "MoreTicketPanel");
        auto* panel = root.Add<Menus::MoreTicketPanel>();
        auto card = Card(root.go(), {520.f, 300.f});
        Title(card.go(), "MoreTicketsTitle");
        LocalizedLabel(MakeUi("Text", card.go()).Anchor(AnchorPreset::StretchTop, {0.f, -100.f}, {-60.f, 60.f}),
                       {kTable, "MoreTicketsText"}, {.size = 28.f, .color = Color(0.85f, 0.87f, 0.93f, 1.f)});
        p.moreTicketsGet = Button(card.go(), "GetTicketsButton", "WatchAd", kGold, AnchorPreset::Bottom, {0.f, 28.f},
                                  {260.f, 70.f});
        p.moreTicketsClose = CloseX(card.go(), "MoreTicketCloseButton");
        // The reward goes through the panel's component, while closing is the HUD's task, as with
        // the money offer.
        p.moreTicketsGet->onClick.Add(panel, &Menus::MoreTicketPanel::GetMoreTicket);
        p.moreTicketsClose->onClick.Add(&hud, &Player::UIManager::CloseMoreTicketPanel);
        root.Add<Utils::ModalWindowSelection>()->firstItem = &p.moreTicketsGet->gameObject();
        root.Active(false);
        hud.moreTicketPanel = root.go();
        p.moreTickets = panel;
    }
}

}  // namespace

// Needs a HUD and its root; without them it logs an error and returns a piece whose pointers are
// unset. The end manager may be null: the panels are still built, but nothing then links that
// manager to the menu.
DayCyclePiece BuildDayCycle(SceneContext& ctx, GameEnd::GameEndManager* gameEnd) {
    DayCyclePiece p;
    Player::UIManager* hud = ctx.hud.get();
    if (!hud || !ctx.hudRoot) {
        engine::Debug::LogError("the day-cycle panels are not built: the scene has no HUD");
        return p;
    }
    // The sprite names are registered before the panels use them, since the images and the menu
    // refer to them by name. The shop's 88 by 88 matches the icon size in a row.
    for (const char* sprite : {"Check", "Uncheck", "Caught", "Mad"}) engine::Sprites::Register(sprite, {64.f, 64.f});
    for (const char* sprite : {"ShopTicket", "ShopTicketPrice", "ShopSpeed", "ShopLuck"})
        engine::Sprites::Register(sprite, {88.f, 88.f});

    // The offers pause the game through the HUD.
    hud->pauseMenu = ctx.pauseMenu;
    // The menu lives on an object of its own and not on a panel, so it stays active while the
    // report and the lost panel are hidden.
    auto* menu = engine::Make("GameEndMenu").Add<Menus::GameEndMenu>();
    menu->pauseMenu = ctx.pauseMenu;
    // The loader is shared with the pause menu; without a pause menu the menu keeps whatever it
    // was created with.
    if (auto* pause = ctx.pauseMenu.get()) menu->asyncLoader = pause->asyncLoader;
    menu->moneyManagerSocket = ctx.moneyManagerSocket;
    menu->checkSprite = "Check";
    menu->uncheckSprite = "Uncheck";
    menu->caughtSprite = "Caught";
    menu->madSprite = "Mad";
    p.menu = menu;

    // Each builder writes into the same piece. The order is free except that the offers read the
    // shop from it.
    BuildChangeShift(ctx, p, *hud, gameEnd);
    BuildDayReport(ctx, p, *menu, *hud);
    BuildLostPanel(ctx, p, *menu);
    BuildShop(ctx, p, *hud, *menu);
    BuildOffers(ctx, p, *hud);
    // The report and the lost panel hide through the menu: the HUD reaches it on its own object.
    hud->gameEndMenu = &menu->gameObject();
    // If the scene has no such bar, the HUD keeps the one it already has.
    if (auto* crowdBar = engine::FindObjectOfType<Passengers::DiscontentBar>(true)) hud->discontentBar = crowdBar;
    // The end manager knows the menu only through its interface, and the link is made last, when
    // the panels are all in place.
    if (gameEnd) gameEnd->gameEndMenu = static_cast<Menus::IGameEndMenu*>(menu);
    return p;
}

// Call this after other elements have been added to the HUD, since anything added later would
// again lie over the panels.
void RaiseDayCycle(const DayCyclePiece& p) {
    // Each object moves to the end in turn, so the list also fixes the order among them: the
    // change-shift panel ends lowest and the ticket offer last. Null entries are skipped, so a
    // piece returned without a HUD does no harm here.
    for (engine::GameObject* go : {p.changeShift ? &p.changeShift->gameObject() : nullptr, p.dayReport, p.lostPanel,
                                   p.shop ? &p.shop->gameObject() : nullptr,
                                   p.moreMoney ? &p.moreMoney->gameObject() : nullptr,
                                   p.moreTickets ? &p.moreTickets->gameObject() : nullptr})
        if (go) go->transform().SetAsLastSibling();
}

}  // namespace Scenes
