/*
 * Runs the main menu as one screen made of pages, of which one at a time is current and receives
 * the updates, touches and back key. A page's update may answer with a screen request, which goes
 * straight to the caller, or with a page name, which starts a slide or opens the debug page. The
 * title page and the side pages slide together with the pedestal, while the city follows more
 * slowly. All of it shares the state in st(), where the last page's name is kept through clean.
 */
#include "menus/menu.h"

#include <array>
#include "engine/Trace.h"
#include "frame/global.h"
#include "frame/loadingScreen.h"
#include "menus/menuMain.h"
#include "menus/menuOptions.h"
#include "menus/menuOther.h"
#include "menus/menuStory.h"
#include "services/audioManager.h"
#include "services/menuDebug.h"
#include "services/musicManager.h"

namespace menu {
namespace {

// The debug page lives with the services; the menu drives it as one of its pages.
const menuPage::Page& debugPage() {
    // Made on first use and then kept. It sets no slides and no back handler, so the menu shows
    // and hides it in place and answers the back key itself.
    static const menuPage::Page p = [] {
        menuPage::Page d;
        d.name = "debug";
        d.init = [] { menuDebug::init(); };
        d.update = [] { return menuDebug::update(); };
        d.clean = menuDebug::clean;
        d.show = [] {
            menuDebug::show();
            if (auto g = menuDebug::pageGroup()) g->toFront();
        };
        d.hide = menuDebug::hide;
        d.anyTouched = menuDebug::anyTouched;
        return d;
    }();
    return p;
}

struct State {
    std::string lastPage = "main";  // kept for the run
    // Null before init and after clean, so update and the handlers test it first.
    const menuPage::Page* current = nullptr;
    bool sliding = false;
    eng::GroupPtr backdrop, city, pedestal;
    // Holds the running backdrop tweens so that clean can cancel them.
    menuPage::Pending pending;
};
State& st() {
    static State s;
    return s;
}

const menuPage::Page& titlePage() { return menuMain::page(); }

// The pages in the order of their build; the title page and the debug page
// are built after the pedestal, so they lie above it.
std::array<const menuPage::Page*, 3> sidePages() {
    return {&menuStory::page(), &menuOther::page(), &menuOptions::page()};
}

// Null for an unknown name, which update takes as no move.
const menuPage::Page* pageNamed(const std::string& name) {
    if (name == "main") return &titlePage();
    if (name == "debug") return &debugPage();
    for (auto* p : sidePages())
        if (name == p->name) return p;
    return nullptr;
}

void makeCurrent(const menuPage::Page* page) {
    st().current = page;
    eng::trace::event("menu.page", {{"name", page ? page->name : ""}});
}

// The backdrop's share of a page slide: the pedestal with the pages, the
// city strip a fifth of the way; the stars stay.
void slideBackdrop(double dx, bool instant) {
    // A dx of -500 moves the pedestal 500 to the left but the city only 100, which makes the city
    // look further away.
    auto& s = st();
    if (instant) {
        s.pedestal->x += dx;
        s.city->x += 0.2 * dx;
        return;
    }
    s.pending.moveX(s.pedestal, dx, global::SLIDE_TIME);
    s.pending.moveX(s.city, 0.2 * dx, global::SLIDE_TIME);
}

void slideTo(const menuPage::Page& side) {
    slideBackdrop(-global::MAX_WIDTH, false);
    if (titlePage().slideLeft) titlePage().slideLeft(false);
    if (side.slideLeft) side.slideLeft(false);
    // Stays set until doneAnimating, init or clean clears it. The side page becomes current right
    // away, so it gets the touches while it is still sliding in.
    st().sliding = true;
    makeCurrent(&side);
}

void slideBack(const menuPage::Page& side) {
    slideBackdrop(global::MAX_WIDTH, false);
    if (titlePage().slideRight) titlePage().slideRight();
    if (side.slideRight) side.slideRight();
    st().sliding = true;
    makeCurrent(&titlePage());
}

// The menu reopens on a side page at once, without the slide flag.
void reopenOn(const menuPage::Page& side) {
    slideBackdrop(-global::MAX_WIDTH, true);
    // Called without the check that slideTo makes, so a page reopened here must have a slideLeft.
    titlePage().slideLeft(true);
    side.slideLeft(true);
    makeCurrent(&side);
}

eng::ImagePtr placed(eng::Parent parent, const std::string& path, double w, double h, eng::RefPoint ref, double x,
                     double y) {
    return menuPage::image(parent, path, w, h, ref, x, y);
}

// An adapter with no state of its own: it forwards to the functions of the namespace and drops the
// init arguments and the frame time.
class MenuScreen : public ScreenModule {
public:
    const char* name() const override { return "menu"; }
    void init(const ScreenArg&, const ScreenArg&) override { menu::init(); }
    std::optional<ScreenRequest> update(double) override { return menu::update(); }
    void clean() override { menu::clean(); }
    void touchHandler(const eng::TouchEvent& e) override { menu::touchHandler(e); }
    std::optional<bool> backHandler() override { return menu::backHandler(); }
    bool shouldMusicBePlaying() override { return menu::shouldMusicBePlaying(); }
};

}  // namespace

void init() {
    auto& s = st();
    // A second init without a clean in between would leave the old groups on the display.
    if (s.backdrop) clean();
    using global::UI_SCALE;
    // 1. The backdrop: stars, then the city strip.
    s.sliding = false;
    s.backdrop = eng::display::newGroup();
    s.backdrop->name = "menuBackdrop";
    placed(s.backdrop, "sprites/bg/stars.png", global::MAX_WIDTH, global::MAX_HEIGHT, eng::RefPoint::Center, 240, 160);
    s.city = eng::display::newGroup(s.backdrop);
    s.city->name = "menuCity";
    for (int i = 0; i < 3; ++i)
        placed(s.city, "sprites/bg/city/city_bkg.png", 1024 * UI_SCALE, 552 * UI_SCALE, eng::RefPoint::CenterLeft,
               global::ALL_DEVICE_LEFT + 480 * i, 160);
    // 2. The side pages, one width to the right.
    for (auto* p : sidePages()) p->init();
    // 3. The pedestal: the black bar and the ground.
    s.pedestal = eng::display::newGroup();
    s.pedestal->name = "menuPedestal";
    const double barH = 224 * UI_SCALE;
    // Twice the device width, so that the bar reaches past the right edge and has some left to
    // show when the pedestal slides left.
    auto bar = eng::display::newRect(s.pedestal, global::ALL_DEVICE_LEFT, global::ALL_DEVICE_BOTTOM - barH,
                                     2 * global::ALL_DEVICE_WIDTH, barH);
    bar->setFillColor(0, 0, 0);
    // Each image hangs 288 of its 512 art units below the screen's bottom edge, so the upper 224
    // show, which is the height of the bar.
    for (int i = 0; i < 6; ++i)
        placed(s.pedestal, "sprites/ground_wide.png", 512 * UI_SCALE, 512 * UI_SCALE, eng::RefPoint::BottomLeft,
               global::ALL_DEVICE_LEFT + 240 * i, global::ALL_DEVICE_BOTTOM + 288 * UI_SCALE);
    // 4. The title page, the debug page (hidden), then the footers above the pedestal.
    titlePage().init();
    debugPage().init();
    menuDebug::setReinitPages(reinitPages);
    for (auto* p : sidePages())
        if (p->initAfter) p->initAfter();
    // 5.-6. The title page, or the side page last chosen, at once.
    s.current = &titlePage();
    // Only these names reopen a side page; another stored name, such as "debug", starts on the
    // title page. The cutscenes belong to the story page, so that page is put in place first.
    if (s.lastPage == "story" || s.lastPage == "cutscene") {
        reopenOn(menuStory::page());
        if (s.lastPage == "cutscene") menuStory::showCutscenes(true);
    } else if (auto* other = pageNamed("other"); other && s.lastPage == "other") {
        reopenOn(*other);
    } else {
        makeCurrent(&titlePage());
    }
    // 7.-9. Music, loading done, the effects' volume.
    musicManager::playTrack("menu");
    loadingScreen::doneLoading();
    audioManager::setVolume();
}

std::optional<ScreenRequest> update() {
    auto& s = st();
    if (!s.current || !s.current->update) return std::nullopt;
    auto answer = s.current->update();
    if (!answer) return std::nullopt;
    if (answer->request) return answer->request;  // the last page stays as it is
    if (!answer->page) return std::nullopt;
    const std::string& name = *answer->page;
    s.lastPage = name;
    const menuPage::Page* current = s.current;
    const menuPage::Page* target = pageNamed(name);
    // From the title page a side page slides in and the debug page just appears. From the other
    // pages only "main" moves the menu, so there is no direct way from one side page to another.
    if (current == &titlePage()) {
        if (target == &debugPage()) {
            debugPage().show();
            makeCurrent(target);
        } else if (target && target != &titlePage()) {
            slideTo(*target);
        }
    } else if (name == "main") {
        if (current == &debugPage()) {
            debugPage().hide();
            makeCurrent(&titlePage());
        } else {
            slideBack(*current);
        }
    }
    return std::nullopt;
}

void clean() {
    auto& s = st();
    musicManager::fadeOut(200);
    // Comes before the groups are removed, as these tweens move the pedestal and the city.
    s.pending.cancelAll();
    titlePage().clean();
    for (auto* p : sidePages()) p->clean();
    debugPage().clean();
    menuDebug::setReinitPages(nullptr);
    // Takes the city with it, as that is its child. lastPage is left alone so that the next init
    // can reopen the same page.
    if (s.backdrop) s.backdrop->removeSelf();
    if (s.pedestal) s.pedestal->removeSelf();
    s.backdrop.reset();
    s.city.reset();
    s.pedestal.reset();
    s.current = nullptr;
    s.sliding = false;
}

void touchHandler(const eng::TouchEvent& event) {
    auto* p = st().current;
    if (p && p->anyTouched) p->anyTouched(event);
}

std::optional<bool> backHandler() {
    auto* p = st().current;
    if (!p || !p->backHandler) return true;
    return p->backHandler();
}

bool shouldMusicBePlaying() { return true; }

ScreenModule& screen() {
    static MenuScreen m;
    return m;
}

bool isMenuAnimating() { return st().sliding; }
void doneAnimating() { st().sliding = false; }
// Only changes the page remembered for the next init; nothing moves now.
void showCutscenes() { st().lastPage = "cutscene"; }
void hideCutscenes() { st().lastPage = "story"; }

// init hands this to the debug page as its callback; side pages without a reinit are skipped.
void reinitPages() {
    for (auto* p : sidePages())
        if (p->reinit) p->reinit();
}

const std::string& getLastPage() { return st().lastPage; }
void setLastPage(const std::string& page) { st().lastPage = page; }
std::string currentPage() { return st().current ? st().current->name : ""; }
bool isBuilt() { return st().backdrop != nullptr; }
eng::GroupPtr backdropGroup() { return st().backdrop; }
eng::GroupPtr cityGroup() { return st().city; }
eng::GroupPtr pedestalGroup() { return st().pedestal; }

void resetModule() {
    // clean keeps lastPage, so a full reset has to put it back separately.
    if (st().backdrop) clean();
    st().lastPage = "main";
}

}  // namespace menu
