#pragma once
// The About window: the program's icon, name, version and rights, the help
// text, the web and mail links, the two donation buttons and the toolkit's
// logo. Always shown modally, closed only by its own buttons.
#include "util/ToolWindow.h"

#include <QRect>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {
class Control;
class DrawingCanvas;
class Form;
class Graphics;
class IconButton;
class MultiLineText;
class PushButton;
class TextLabel;
} // namespace platform

class WinInfos : public ToolWindow {
public:
    WinInfos();
    ~WinInfos() override;

    // The open window, or a new one (built and opened).
    static WinInfos* Instance();

    // A press on the control whose release is still awaited.
    bool OnWeb1 = false;
    bool OnEmail1 = false;
    bool OnEmail2 = false;
    bool OnWeb2 = false;
    bool OnDevLogo = false;

    // Controls.
    platform::TextLabel* StaticTextVersion() const { return staticTextVersion_; }
    platform::TextLabel* StTextCopRight() const { return stTextCopRight_; }
    platform::MultiLineText* TexteInfo() const { return texteInfo_; }
    platform::PushButton* BoutonOk() const { return boutonOk_; }
    platform::TextLabel* StaticTextNomProg() const { return staticTextNomProg_; }
    platform::TextLabel* Web2() const { return web2_; }
    platform::TextLabel* Web1() const { return web1_; }
    platform::TextLabel* Email2() const { return email2_; }
    platform::TextLabel* Email1() const { return email1_; }
    platform::IconButton* BevButtDon() const { return bevButtDon_; }
    platform::IconButton* BevButtDejDon() const { return bevButtDejDon_; }
    platform::DrawingCanvas* CanvDevLogo() const { return canvDevLogo_; }
    platform::DrawingCanvas* CanvIcon() const { return canvIcon_; }

    // The donation reminder: the text becomes the invitation under its bold
    // heading, and the "already given" button shows.
    void DonationReminder();

    // Handlers.
    void BoutonOk_Pressed(platform::PushButton& button);
    void Web2_MouseExit(platform::TextLabel& label);
    void Web2_MouseEnter(platform::TextLabel& label);
    void Web2_MouseUp(platform::TextLabel& label, int64_t x, int64_t y);
    bool Web2_MouseDown(platform::TextLabel& label, int64_t x, int64_t y);
    void Web1_MouseExit(platform::TextLabel& label);
    void Web1_MouseEnter(platform::TextLabel& label);
    void Web1_MouseUp(platform::TextLabel& label, int64_t x, int64_t y);
    bool Web1_MouseDown(platform::TextLabel& label, int64_t x, int64_t y);
    void Email2_MouseExit(platform::TextLabel& label);
    void Email2_MouseEnter(platform::TextLabel& label);
    void Email2_MouseUp(platform::TextLabel& label, int64_t x, int64_t y);
    bool Email2_MouseDown(platform::TextLabel& label, int64_t x, int64_t y);
    void Email1_MouseExit(platform::TextLabel& label);
    void Email1_MouseEnter(platform::TextLabel& label);
    bool Email1_MouseDown(platform::TextLabel& label, int64_t x, int64_t y);
    void Email1_MouseUp(platform::TextLabel& label, int64_t x, int64_t y);
    void BevButtDon_MouseEnter(platform::IconButton& button);
    void BevButtDon_MouseExit(platform::IconButton& button);
    void BevButtDon_Pressed(platform::IconButton& button);
    void BevButtDejDon_Pressed(platform::IconButton& button);
    void CanvDevLogo_Paint(platform::DrawingCanvas& canvas, platform::Graphics& g,
                           const std::vector<QRect>& areas);
    bool CanvDevLogo_MouseDown(platform::DrawingCanvas& canvas, int64_t x, int64_t y);
    void CanvDevLogo_MouseEnter(platform::DrawingCanvas& canvas);
    void CanvDevLogo_MouseExit(platform::DrawingCanvas& canvas);
    void CanvDevLogo_MouseUp(platform::DrawingCanvas& canvas, int64_t x, int64_t y);
    void CanvIcon_Paint(platform::DrawingCanvas& canvas, platform::Graphics& g,
                        const std::vector<QRect>& areas);

    // Window events.
    void Event_Opening() override;
    bool Event_CancelClosing(bool appQuitting) override;

private:
    void Layout() override;
    void CreateControls() override;
    void BindHandlers() override;
    void FermeFentr();
    // The one pointer routine of the links, the logo and the donation button.
    void PointerOver(platform::Control& c, bool entering);
    // A release on a pressed link or logo: the pointer back to the arrow,
    // then the action when the release is on the control.
    void Released(bool& pressed, const platform::Control& c, int64_t x, int64_t y,
                  const std::function<void()>& action);
    void OpenMail(const platform::TextLabel& label);
    void GiveFace(platform::IconButton* button);

    platform::TextLabel* staticTextVersion_ = nullptr;
    platform::TextLabel* stTextCopRight_ = nullptr;
    platform::MultiLineText* texteInfo_ = nullptr;
    platform::PushButton* boutonOk_ = nullptr;
    platform::TextLabel* staticTextNomProg_ = nullptr;
    platform::TextLabel* web2_ = nullptr;
    platform::TextLabel* web1_ = nullptr;
    platform::TextLabel* email2_ = nullptr;
    platform::TextLabel* email1_ = nullptr;
    platform::IconButton* bevButtDon_ = nullptr;
    platform::IconButton* bevButtDejDon_ = nullptr;
    platform::DrawingCanvas* canvDevLogo_ = nullptr;
    platform::DrawingCanvas* canvIcon_ = nullptr;
};
