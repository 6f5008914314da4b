/*
 * The About window, a movable-modal ToolWindow whose controls come from the kWinInfosForm table.
 * It shows version, rights and help texts, four link labels, two donation buttons and two painted
 * pictures. Event_Opening fills the texts and takes the close lock, so only FermeFentr, reached
 * from the three buttons, can close it. Each link label and the logo follow a press-then-release
 * pattern. MouseDown sets the control's On flag, and MouseUp passes it to Released, which clears
 * it, resets the pointer and acts only when the release lands on the control.
 */
#include "windows/about/WinInfos.h"

#include "app/App.h"
#include "platform/controls/DrawingCanvas.h"
#include "platform/controls/Form.h"
#include "platform/controls/IconButton.h"
#include "platform/controls/MultiLineText.h"
#include "platform/controls/PointerShape.h"
#include "platform/controls/PushButton.h"
#include "platform/controls/TabOrder.h"
#include "platform/controls/TextLabel.h"
#include "platform/media/BitmapImage.h"
#include "platform/media/Graphics.h"
#include "texts/Localisation.h"
#include "util/Fncts.h"
#include "windows/about/AboutRules.h"
#include "windows/about/Neighbours.h"

#include <stdexcept>

namespace nb = about::neighbours;
using Shape = platform::PointerShape::Shape;

namespace {

using K = platform::FormKind;
using A = platform::FormAlign;

// Opaque ARGB colours for the table rows; kLink is the colour of the underlined link labels.
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kLink = 0xFF0000FF;
// The fill colour that GiveFace paints onto both donation buttons.
const QColor kFace(0xFF, 0xE8, 0xB8);

// In build order, which is also the tab order; the cover label (tab 13) is
// built by the secondary windows' shared set. The link labels' texts are the
// build's addresses, put in after the build.
// clang-format off
const platform::FormRow kWinInfosForm[] = {
    // kind, name, set index, parent, left, top, width, height, locks, tab index, caption key; options
    {K::TextLabel,       "StaticTextVersion", -1, "", 310, 151, 100, 16,  "TR",   0,  "",
     {.text = "v.0.0.0", .align = A::Right, .fontSize = 10, .bold = true, .textColor = kBlack}},
    {K::TextLabel,       "StTextCopRight",    -1, "", 20,  179, 390, 16,  "LTR",  1,  "Infos_StTextCopRight",
     {.align = A::Center, .fontSize = 10, .textColor = kBlack}},
    {K::MultiLineText,   "TexteInfo",         -1, "", 20,  205, 390, 162, "LTRB", 2,  "Infos_Texte",
     {.fontSize = 11, .textColor = kBlack, .backColor = kWhite, .readOnly = true}},
    {K::PushButton,      "BoutonOk",          -1, "", 336, 440, 74,  20,  "RB",   3,  "Btn_Ok",
     {.role = platform::FormRole::Default}},
    {K::TextLabel,       "StaticTextNomProg", -1, "", 111, 139, 208, 36,  "LTR",  4,  "",
     {.text = "Rebaptor", .align = A::Center, .fontSize = 16, .bold = true, .textColor = kBlack}},
    {K::TextLabel,       "Web2",              -1, "", 20,  375, 190, 12,  "LB",   5,  "",
     {.align = A::Left, .fontSize = 10, .textColor = kLink, .underline = true}},
    {K::TextLabel,       "Web1",              -1, "", 20,  390, 190, 12,  "LB",   6,  "",
     {.hidden = true, .align = A::Left, .fontSize = 10, .textColor = kLink, .underline = true}},
    {K::TextLabel,       "Email2",            -1, "", 250, 375, 160, 12,  "RB",   7,  "",
     {.align = A::Right, .fontSize = 10, .textColor = kLink, .underline = true}},
    {K::TextLabel,       "Email1",            -1, "", 250, 390, 160, 12,  "RB",   8,  "",
     {.hidden = true, .align = A::Right, .fontSize = 10, .textColor = kLink, .underline = true}},
    {K::IconButton,      "BevButtDon",        -1, "", 302, 411, 108, 20,  "RB",   9,  "Btn_FaireDon",
     {.fontSize = 10, .textColor = kBlack}},
    {K::IconButton,      "BevButtDejDon",     -1, "", 20,  411, 166, 20,  "LB",   10, "Btn_DejDon",
     {.hidden = true, .fontSize = 10, .textColor = kBlack}},
    {K::DrawingCanvas,   "CanvDevLogo",       -1, "", 20,  439, 148, 22,  "LB",   11, "",
     {.noTabStop = true, .transparent = true}},
    {K::DrawingCanvas,   "CanvIcon",          -1, "", 151, 14,  128, 128, "LT",   12, "",
     {.noTabStop = true, .transparent = true}},
};
// clang-format on

} // namespace

// Built as a MovableModal window; the close lock itself is taken later, in Event_Opening.
WinInfos::WinInfos() : ToolWindow(platform::WindowKind::MovableModal) {}

WinInfos::~WinInfos() = default;

WinInfos* WinInfos::Instance() {
    // A single shared instance, reached through the platform helper.
    return platform::Instance<WinInfos>();
}

void WinInfos::Layout() {
    SetTitle(Localisation::Menu_AppleApropos());
    // A maximum size is set even though resizing is off; the SetBounds call below fixes the size
    // at 430 x 480.
    SetMinimumSize(300, 300);
    SetMaximumSize(32000, 32000);
    SetResizable(false);
    SetHasCloseBox(false);
    SetHasMinMaxBoxes(false);
    SetPlacement(platform::WindowPlacement::OverParent);
    // Left() and Top() keep the current position, so only the size changes here.
    SetBounds(Left(), Top(), 430, 480);
}

void WinInfos::CreateControls() {
    // Each control is looked up by its row name, so these names must match those in kWinInfosForm.
    const platform::Form& f = BuildRows(kWinInfosForm);
    auto label = [&f](const char* name) { return f.Get<platform::TextLabel>(QString::fromLatin1(name)); };
    auto button = [&f](const char* name) { return f.Get<platform::IconButton>(QString::fromLatin1(name)); };
    auto canvas = [&f](const char* name) {
        return f.Get<platform::DrawingCanvas>(QString::fromLatin1(name));
    };
    staticTextVersion_ = label("StaticTextVersion");
    stTextCopRight_ = label("StTextCopRight");
    texteInfo_ = f.Get<platform::MultiLineText>(QStringLiteral("TexteInfo"));
    boutonOk_ = f.Get<platform::PushButton>(QStringLiteral("BoutonOk"));
    staticTextNomProg_ = label("StaticTextNomProg");
    web2_ = label("Web2");
    web1_ = label("Web1");
    email2_ = label("Email2");
    email1_ = label("Email1");
    bevButtDon_ = button("BevButtDon");
    bevButtDejDon_ = button("BevButtDejDon");
    canvDevLogo_ = canvas("CanvDevLogo");
    canvIcon_ = canvas("CanvIcon");
    // Only a vertical scroll bar, for the long help or donation text.
    texteInfo_->SetScrollBars(false, true);
    // Web2 and Email2 get the first addresses and show; Web1 and Email1 get the second ones and
    // stay hidden by their rows.
    web2_->SetText(nb::WebAddress());
    web1_->SetText(nb::WebAddress2());
    email2_->SetText(nb::MailAddress());
    email1_->SetText(nb::MailAddress2());
    // Tab index 13 comes right after the table's last row, 12.
    BuildCoverLabels(13);
}

void WinInfos::BindHandlers() {
    platform::Form& f = form();
    RB_BIND(f, PushButton, BoutonOk, Pressed);
    RB_BIND(f, TextLabel, Web2, MouseExit);
    RB_BIND(f, TextLabel, Web2, MouseEnter);
    RB_BIND(f, TextLabel, Web2, MouseUp);
    RB_BIND(f, TextLabel, Web2, MouseDown);
    RB_BIND(f, TextLabel, Web1, MouseExit);
    RB_BIND(f, TextLabel, Web1, MouseEnter);
    RB_BIND(f, TextLabel, Web1, MouseUp);
    RB_BIND(f, TextLabel, Web1, MouseDown);
    RB_BIND(f, TextLabel, Email2, MouseExit);
    RB_BIND(f, TextLabel, Email2, MouseEnter);
    RB_BIND(f, TextLabel, Email2, MouseUp);
    RB_BIND(f, TextLabel, Email2, MouseDown);
    RB_BIND(f, TextLabel, Email1, MouseExit);
    RB_BIND(f, TextLabel, Email1, MouseEnter);
    RB_BIND(f, TextLabel, Email1, MouseDown);
    RB_BIND(f, TextLabel, Email1, MouseUp);
    // The donation button gets Enter and Exit only for the pointer shape; it acts through Pressed,
    // not through Released.
    RB_BIND(f, IconButton, BevButtDon, MouseEnter);
    RB_BIND(f, IconButton, BevButtDon, MouseExit);
    RB_BIND(f, IconButton, BevButtDon, Pressed);
    RB_BIND(f, IconButton, BevButtDejDon, Pressed);
    RB_BIND(f, DrawingCanvas, CanvDevLogo, Paint);
    RB_BIND(f, DrawingCanvas, CanvDevLogo, MouseDown);
    RB_BIND(f, DrawingCanvas, CanvDevLogo, MouseEnter);
    RB_BIND(f, DrawingCanvas, CanvDevLogo, MouseExit);
    RB_BIND(f, DrawingCanvas, CanvDevLogo, MouseUp);
    RB_BIND(f, DrawingCanvas, CanvIcon, Paint);
}

// ---- Opening, closing, activation ----

void WinInfos::Event_Opening() {
    Fncts::DecPosCtrl(this);
    // The lock is taken first; from here on Event_CancelClosing refuses every close until
    // FermeFentr lifts it.
    LockMovableModal();
    // Set again on each opening, replacing any donation reminder text left from an earlier
    // showing.
    texteInfo_->SetText(about::InfoText(Localisation::Infos_Texte()));
    staticTextVersion_->SetText(about::VersionText(nb::ShortVersion()));
    stTextCopRight_->SetText(about::RightsLine(nb::LongVersion(), Localisation::Infos_StTextCopRight()));
    // The press flags are cleared so that a press left over from an earlier showing cannot fire an
    // action on the first release.
    OnWeb1 = OnWeb2 = OnEmail1 = OnEmail2 = OnDevLogo = false;
    GiveFace(bevButtDon_);
    GiveFace(bevButtDejDon_);
    // Disabled when the build has no donation address; PointerOver then leaves the pointer alone
    // over it.
    bevButtDon_->SetEnabled(nb::CanDonate());
}

void WinInfos::GiveFace(platform::IconButton* button) {
    // The face is two pixels smaller each way than the button, one pixel inside on every side.
    const QSize s = about::FaceSize(button->Width(), button->Height());
    platform::BitmapImage face(s.width(), s.height());
    // The fill covers the whole image, whose size is s.
    face.Draw([&face](platform::Graphics& g) {
        g.SetDrawingColor(kFace);
        g.FillRectangle(0, 0, face.Width(), face.Height());
    });
    button->SetIconOffset(-1, 0);
    button->SetIcon(face.Pixmap());
}

bool WinInfos::Event_CancelClosing(bool appQuitting) {
    (void)appQuitting; // a quit is refused like any other close from outside
    // While locked, CloseRefused returns true and AllowClose never runs. Once unlocked, AllowClose
    // restores the idle flag and returns false, so the close proceeds.
    return CloseRefused() || AllowClose();
}

void WinInfos::FermeFentr() {
    // Every button handler ends here, the only path that lifts the lock.
    CloseByOwnButton();
}

void WinInfos::DonationReminder() {
    const QString heading = Localisation::Btn_FaireDon();
    // The heading, a blank line, then the donation text; the heading's length sets the span styled
    // below.
    texteInfo_->SetText(heading + QStringLiteral("\n\n") + Localisation::Infos_Text_Don());
    // The heading is selected and made bold, underlined and two points larger; the selection then
    // collapses to length 0 so nothing stays highlighted.
    texteInfo_->SetSelectionStart(0);
    texteInfo_->SetSelectionLength(heading.size());
    texteInfo_->SetSelectionBold(true);
    texteInfo_->SetSelectionUnderline(true);
    texteInfo_->SetSelectionTextSize(texteInfo_->FontSize() + 2);
    texteInfo_->SetSelectionLength(0);
    // Shows the button that records a donation already made.
    bevButtDejDon_->SetVisible(true);
}

// ---- Buttons ----

void WinInfos::BoutonOk_Pressed(platform::PushButton&) {
    FermeFentr();
}

void WinInfos::BevButtDon_Pressed(platform::IconButton&) {
    // The donation command runs first, then the window closes through the lock-lifting path.
    nb::Donate();
    FermeFentr();
}

void WinInfos::BevButtDejDon_Pressed(platform::IconButton&) {
    // Without an App the flag cannot be set, but the window still closes.
    if (App* app = App::instance()) app->DejaDonne = true;
    FermeFentr();
}

// ---- Pointer and links ----

void WinInfos::PointerOver(platform::Control& c, bool entering) {
    // A disabled control keeps whatever pointer is already shown.
    if (!c.Enabled()) return;
    platform::PointerShape::SetForWindow(*this, entering ? Shape::PointingFinger : Shape::Arrow);
}

void WinInfos::Released(bool& pressed, const platform::Control& c, int64_t x, int64_t y,
                        const std::function<void()>& action) {
    // A release without a matching press on this control does nothing, so a drag that began
    // elsewhere opens nothing.
    if (!pressed) return;
    pressed = false;
    // The pointer returns to the arrow before the action, which may hand the address to another
    // program.
    platform::PointerShape::SetForWindow(*this, Shape::Arrow);
    // x and y are relative to the control: a release at (190, 12) on the 190 x 12 Web2 label still
    // acts.
    if (about::ReleaseInside(x, y, c.Width(), c.Height())) action();
}

void WinInfos::OpenMail(const platform::TextLabel& label) {
    // The link is built from the label's shown text, so each mail label writes to the address it
    // displays.
    nb::Open(about::MailLink(label.Text(), nb::ShortVersion(), nb::BuildDescription()));
}

void WinInfos::Web2_MouseExit(platform::TextLabel& l) {
    PointerOver(l, false);
}
void WinInfos::Web2_MouseEnter(platform::TextLabel& l) {
    PointerOver(l, true);
}
bool WinInfos::Web2_MouseDown(platform::TextLabel&, int64_t, int64_t) {
    // Sets the press flag and returns its new value, true, as the handler's result.
    return OnWeb2 = true;
}
void WinInfos::Web2_MouseUp(platform::TextLabel& l, int64_t x, int64_t y) {
    // A web label opens its own text as the address.
    Released(OnWeb2, l, x, y, [&l] { nb::Open(l.Text()); });
}

void WinInfos::Web1_MouseExit(platform::TextLabel& l) {
    PointerOver(l, false);
}
void WinInfos::Web1_MouseEnter(platform::TextLabel& l) {
    PointerOver(l, true);
}
bool WinInfos::Web1_MouseDown(platform::TextLabel&, int64_t, int64_t) {
    return OnWeb1 = true;
}
void WinInfos::Web1_MouseUp(platform::TextLabel& l, int64_t x, int64_t y) {
    Released(OnWeb1, l, x, y, [&l] { nb::Open(l.Text()); });
}

void WinInfos::Email2_MouseExit(platform::TextLabel& l) {
    PointerOver(l, false);
}
void WinInfos::Email2_MouseEnter(platform::TextLabel& l) {
    PointerOver(l, true);
}
bool WinInfos::Email2_MouseDown(platform::TextLabel&, int64_t, int64_t) {
    return OnEmail2 = true;
}
void WinInfos::Email2_MouseUp(platform::TextLabel& l, int64_t x, int64_t y) {
    // Mail labels go through OpenMail rather than opening their text directly.
    Released(OnEmail2, l, x, y, [this, &l] { OpenMail(l); });
}

void WinInfos::Email1_MouseExit(platform::TextLabel& l) {
    PointerOver(l, false);
}
void WinInfos::Email1_MouseEnter(platform::TextLabel& l) {
    PointerOver(l, true);
}
bool WinInfos::Email1_MouseDown(platform::TextLabel&, int64_t, int64_t) {
    return OnEmail1 = true;
}
void WinInfos::Email1_MouseUp(platform::TextLabel& l, int64_t x, int64_t y) {
    Released(OnEmail1, l, x, y, [this, &l] { OpenMail(l); });
}

void WinInfos::BevButtDon_MouseEnter(platform::IconButton& b) {
    // This button only changes the pointer; its action comes from Pressed.
    PointerOver(b, true);
}
void WinInfos::BevButtDon_MouseExit(platform::IconButton& b) {
    PointerOver(b, false);
}

bool WinInfos::CanvDevLogo_MouseDown(platform::DrawingCanvas&, int64_t, int64_t) {
    // The logo canvas records its press like the link labels do.
    return OnDevLogo = true;
}
void WinInfos::CanvDevLogo_MouseEnter(platform::DrawingCanvas& c) {
    PointerOver(c, true);
}
void WinInfos::CanvDevLogo_MouseExit(platform::DrawingCanvas& c) {
    PointerOver(c, false);
}
void WinInfos::CanvDevLogo_MouseUp(platform::DrawingCanvas& c, int64_t x, int64_t y) {
    // Opens the toolkit address rather than any text of the canvas; an empty address opens
    // nothing.
    Released(OnDevLogo, c, x, y, [] { nb::Open(nb::ToolkitAddress()); });
}

// ---- Pictures ----

void WinInfos::CanvDevLogo_Paint(platform::DrawingCanvas&, platform::Graphics& g, const std::vector<QRect>&) {
    // The logo is fetched on each paint, so it follows the current appearance; a null pixmap
    // leaves the transparent canvas empty.
    const QPixmap logo = nb::ToolkitLogo();
    if (!logo.isNull()) g.DrawPicture(logo, 0, 0);
}

void WinInfos::CanvIcon_Paint(platform::DrawingCanvas&, platform::Graphics& g, const std::vector<QRect>&) {
    // A missing icon resource draws nothing.
    const QPixmap icon = nb::ProgramIcon();
    if (!icon.isNull()) g.DrawPicture(icon, 0, 0);
}
