#pragma once
// The settings that live in the main window and in the folder view settings
// window, gathered in one value so that the preferences load and save can
// read and set them in one place. A binding reads them from the windows and
// puts them back; the store binding keeps them in memory.
#include "util/WindowRect.h"

#include <QString>
#include <memory>

namespace platform {
class AppWindow;
}

struct WindowSettings {
    // Main window: bounds, toggles, list layout.
    WindowRect mainBounds{20, 60, 820, 584};
    int mainMinWidth = 820;
    int mainMinHeight = 560;
    bool segWinIcDoss = false;
    bool segWinClDoss = false;
    QString listFichWidths = QStringLiteral("40,*,40,25%,60,140,20,0,0,0");
    int listFichColumns = 10;
    int popupTailleTextListe = 2; // selected row, -1 for none
    int popupTailleTextListeRows = 8;

    // Main window's options.
    bool aliasOrg = true;
    bool contDoss = false;
    QString nivSsDoss = QStringLiteral("10");
    bool listSsDoss = false;
    bool listInvis = false;
    bool remplTxt = false;
    QString memTextArech;
    QString memTextArempl;
    qint32 ajPSfix = 0;
    bool prefix = false;
    QString prefixTemplate = QStringLiteral("::-");
    bool suffix = false;
    QString suffixTemplate = QStringLiteral("-::");
    bool epureNom = false;
    bool casseSbl = true;
    int casseNom = 0;  // 4 choices
    int casseExt = 0;  // 4
    int masqueExt = 0; // 3
    int ajoutExt = 0;  // 4
    QString memTextAjExt;
    bool effTypeCreat = false;
    int modifDate = 0; // 3
    qint32 ajSec = 0;
    int verrouil = 0; // 3
    bool majIcFinder = false;
    qint16 memButDelList = 1;
    qint16 memButResReg = 2;

    // Folder view settings window.
    WindowRect icDossBounds;
    int barOutilsF = 0; // 3 choices each
    int posTxt = 0;
    int affInfoF = 0;
    int apIcon = 0;
    int taillTxt = 0;      // 2 choices each
    int popupTaillTxt = 2; // row, of popupTaillTxtRows
    int popupTaillTxtRows = 7;
    int rang = 0;
    int popupRang = 0; // row, of popupRangRows
    int popupRangRows = 8;
    int taillicon = 0;
    int sliderTaillicon = 32;
    int sliderMin = 16;
    int sliderMax = 512;
    bool ticIgQDoss = false;
};

class SettingsWindows {
public:
    virtual ~SettingsWindows() = default;
    // The windows' present state.
    virtual WindowSettings Read() = 0;
    // Puts loaded settings into the windows. The main window takes
    // s.mainBounds as it is; the folder view settings window is placed by
    // its own rule, beside the main window when snapBeside, else at
    // s.icDossBounds' left and top brought inside the screen.
    virtual void Apply(const WindowSettings& s, bool snapBeside) = 0;
    // The name template store: false when it refuses the text (a second run
    // of colons); the text as it keeps it otherwise.
    virtual bool StoreTemplate(bool prefix, const QString& text) = 0;
    virtual QString Template(bool prefix) = 0;
    // The main screen's size.
    virtual int ScreenWidth() = 0;
    virtual int ScreenHeight() = 0;
    // The main window, when there is one.
    virtual platform::AppWindow* MainWindow() { return nullptr; }
};

// Keeps the settings in memory: used until the windows exist, and by tests.
class SettingsStore : public SettingsWindows {
public:
    WindowSettings Read() override { return s_; }
    void Apply(const WindowSettings& s, bool snapBeside) override;
    bool StoreTemplate(bool prefix, const QString& text) override;
    QString Template(bool prefix) override { return prefix ? s_.prefixTemplate : s_.suffixTemplate; }
    int ScreenWidth() override { return screenWidth; }
    int ScreenHeight() override { return screenHeight; }

    WindowSettings& settings() { return s_; }
    bool lastSnapBeside = false;
    int screenWidth = 1920;
    int screenHeight = 1080;

private:
    WindowSettings s_;
};
