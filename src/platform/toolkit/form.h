#pragma once
#include <QPointer>
#include <QSize>
#include <QWidget>

// The controls every window's Controls struct names, declared once for all of them.
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QPushButton;
class QRadioButton;
class QTableView;

namespace platform::toolkit {

class MaskedBox;
class MdiHost;
class FormFrame;
class KeyRouter;

// A window with one default instance for the whole run (see forms.h). The object and its
// members live for the whole run; its controls are built afresh, with their design values,
// under body() each time it loads. After Unload the next use loads it again.
//
// Handlers keep VB's names and are entered through dispatch(), so nothing they throw
// leaves the event loop.
class Form : public QWidget {
    Q_OBJECT
public:
    Form();
    ~Form() override;

    // Builds the controls and runs Form_Load, unless the window is loaded already.
    void Load();
    // Runs Form_Unload; unless that cancels, closes the window and destroys its controls.
    // Returns false when cancelled. An unloaded window is left alone.
    bool Unload();
    // Loads if needed and shows the window modeless: inside the loaded MdiHost when it is an
    // MDI child and a host is loaded, else top-level. An open window is only activated.
    void Show();
    // Hides the window; it stays loaded.
    void Hide();
    bool isLoaded() const { return loaded_; }

    QString Caption() const;
    void setCaption(const QString& caption);
    bool KeyPreview() const { return keyPreview_; }
    void setKeyPreview(bool on) { keyPreview_ = on; }
    // Esc anywhere in the window unloads it (with KeyPreview on), unless Form_KeyDown is
    // overridden without calling this class's.
    void setEscUnloads(bool on) { escUnloads_ = on; }

    // Windows are MDI children unless they opt out (the login and export windows).
    void setMdiChild(bool child) { mdiChild_ = child; }

    // A fixed single border: not resizable, no maximize button.
    void setFixedBorder(bool fixed) { fixedBorder_ = fixed; }

    // The container of this load's controls; null while unloaded.
    QWidget* body() const { return body_; }
    // The MDI frame while shown as an MDI child.
    QMdiSubWindow* frame() const;
    // Client area in twips (15 twips to a pixel).
    void setClientTwips(int width, int height);
    QSize sizeHint() const override;

protected:
    // Creates the window's controls under `body` with their design values (objectName = the
    // control's name). Runs at every load, before Form_Load.
    virtual void buildControls(QWidget* body);
    virtual void Form_Load() {}
    // Runs each time the window becomes the active window (MDI: the active child); not again
    // when a message box closes over it or the program comes back from another program.
    virtual void Form_Activate() {}
    virtual void Form_Unload(int& Cancel);
    // With KeyPreview on: every key down in the window, before its control (VB key codes;
    // Shift: 1 shift, 2 ctrl, 4 alt), and every character typed, before its control.
    virtual void Form_KeyDown(int& KeyCode, int Shift);
    virtual void Form_KeyPress(int& KeyAscii);
    // The MDI host unloads its children first; false stops the unload.
    virtual bool unloadChildren() { return true; }

    void closeEvent(QCloseEvent* event) override;

private:
    friend class MdiHost;
    friend class FormFrame;
    friend class KeyRouter;

    void teardown();
    void noteActivated();
    void syncFocusHook();

    QWidget* body_ = nullptr;
    QPointer<FormFrame> frame_;
    QPointer<MdiHost> host_;
    QPointer<QWidget> lastFocused_;
    QSize client_;
    bool loaded_ = false;
    bool tearingDown_ = false;
    bool showing_ = false;
    bool unloading_ = false;
    bool inCloseEvent_ = false;
    bool keyPreview_ = false;
    bool escUnloads_ = false;
    bool mdiChild_ = true;
    bool fixedBorder_ = false;
    bool activated_ = false; // since the load
};

int twips(int t); // twips to pixels

} // namespace platform::toolkit
