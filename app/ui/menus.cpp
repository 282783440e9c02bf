// The menu bar and the cmdToolbar row of the main window.
#include "frmhaupt.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {

// One menu entry. The name becomes the object name and the key in m_actions, so routeMenu() finds
// an entry by exactly this spelling.
struct Item {
    const char* name;
    const char* caption; // nullptr: separator
    bool checkable = false;
};

struct Menu {
    const char* name;
    const char* caption;
    QList<Item> items;
};

const QList<Menu>& menuTable()
{
    static const QList<Menu> menus{
        {"mnuDatei",
         "Datei",
         {{"mnuDateiNeu", "neuer Eintrag"},
          {"mnuDateiLoad", "Grafik Laden"},
          {"mnuDateisave", "Grafik Speichern"},
          {"mnuDateisaveas", "Grafik speichern als.."},
          {"mnuDateiSaveAsMakro", "Grafik als Makro Speichern"},
          {"mnuDateiUebertragen", "übertragen"},
          {"mnuSpace", nullptr},
          {"mnuDateiEnd", "Beenden"}}},
        {"mnuBearbeiten",
         "Bearbeiten",
         {{"mnuBearbeitenSend", "übertragen"},
          {"mnuBearbeitenloeschen", "Löschen"},
          {"mnuBearbeitenInsert", "Einfügen"}}},
        {"mnuOptionen",
         "Optionen",
         {{"mnuOptionenZoom", "Fenster bei Zoom anpassen", true},
          {"mnuOptionenSofortSenden", "Zeichnung sofort senden", true}}},
        {"mnuHilfe", "Info", {{"mnuHilfe_Inhalt", "Handbuch"}, {"mnuHilfe_about", "Über..."}}},
    };
    return menus;
}

// One toolbar button. With a caption it shows text only and the icon is never read, which is why
// those rows can carry SP_CustomBase as a filler.
struct Button {
    int index;
    const char* caption;
    const char* toolTip;
    QStyle::StandardPixmap icon;
};

// The indexes are the numbers that cmdToolbar_Click() and the pages' toolbar handlers switch on,
// not positions: the row jumps from 2 to 6. Keep them in step with kToolbarIndexes.
const QList<Button>& toolbarTable()
{
    static const QList<Button> buttons{
        {0, "Reset", "Terminal zurücksetzen", QStyle::SP_CustomBase},
        {1, nullptr, "Bild als Bitmap ins EEPROM speichern", QStyle::SP_DriveHDIcon},
        {2, nullptr, "Befehlstext der Zeichnung speichern", QStyle::SP_FileDialogDetailedView},
        {6, nullptr, "neu", QStyle::SP_FileIcon},
        {7, nullptr, "Zeichnung laden", QStyle::SP_DialogOpenButton},
        {8, nullptr, "Zeichnung speichern", QStyle::SP_DialogSaveButton},
        {9, nullptr, "drucken", QStyle::SP_FileDialogContentsView},
        {10, "Send", "an Display senden", QStyle::SP_CustomBase},
        {11, nullptr, "als Makro speichern", QStyle::SP_FileDialogNewFolder},
        {12, nullptr, "löschen", QStyle::SP_TrashIcon},
    };
    return buttons;
}

} // namespace

// Builds all entries from the table first and connects them afterwards, since routeMenu() looks
// them up in m_actions. Entries not routed here, such as mnuDateisaveas, are connected in
// composePages(), which therefore needs the menus to exist already.
void frmhaupt::createMenus()
{
    for (const Menu& m : menuTable()) {
        // Captions hold umlauts as UTF-8 bytes; reading them as Latin-1 would turn each umlaut
        // into two characters. The names are plain ASCII.
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(m.caption));
        menu->setObjectName(QString::fromLatin1(m.name));
        menu->menuAction()->setObjectName(QString::fromLatin1(m.name));
        for (const Item& it : m.items) {
            // A separator is an action too, so it also gets its name and its place in m_actions.
            QAction* a = it.caption ? menu->addAction(QString::fromUtf8(it.caption)) : menu->addSeparator();
            a->setObjectName(QString::fromLatin1(it.name));
            // Qt flips the check mark before it emits triggered, so the handler of a checkable
            // entry already finds the new state.
            a->setCheckable(it.checkable);
            m_actions.insert(a->objectName(), a);
        }
    }

    // Items that act as toolbar buttons (on the page that shows).
    const QList<QPair<const char*, int>> asButton{{"mnuDateiNeu", 6},        {"mnuDateiLoad", 7},
                                                  {"mnuDateisave", 8},       {"mnuDateiSaveAsMakro", 11},
                                                  {"mnuBearbeitenSend", 10}, {"mnuBearbeitenloeschen", 12}};
    // Going through cmdToolbar_Click() gives menu and button one path: mnuDateisave acts exactly
    // like button 8.
    for (const auto& [name, index] : asButton)
        routeMenu(QString::fromLatin1(name), [this, i = index] { cmdToolbar_Click(i); });
    routeMenu("mnuDateiEnd", [this] { mnuDateiEnd_Click(); });
    routeMenu("mnuHilfe_Inhalt", [this] { mnuHilfe_Inhalt_Click(); });
    routeMenu("mnuHilfe_about", [this] { mnuHilfe_about_Click(); });
    routeMenu("mnuOptionenZoom", [this] { mnuOptionenZoom_Click(); });
    routeMenu("mnuOptionenSofortSenden", [this] { mnuOptionenSofortSenden_Click(); });
    // Found by the object name set in the loop above; the type QMenu keeps the menu's action of
    // the same name out of the search.
    createLanguageMenu(findChild<QMenu*>("mnuOptionen"));
}

// An unknown name is ignored without a message, so a misspelt one leaves its entry dead. Each call
// adds a connection: routing the same entry twice runs both actions.
void frmhaupt::routeMenu(const QString& objectName, std::function<void()> action)
{
    if (QAction* a = m_actions.value(objectName))
        connect(a, &QAction::triggered, this, [action = std::move(action)] { action(); });
}

void frmhaupt::createToolbar()
{
    auto* bar = new QToolBar(QStringLiteral("Werkzeuge"), this);
    bar->setObjectName("cmdToolbar");
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (const Button& b : toolbarTable()) {
        auto* button = new QToolButton(bar);
        button->setObjectName(QStringLiteral("cmdToolbar(%1)").arg(b.index));
        if (b.caption)
            button->setText(QString::fromUtf8(b.caption));
        else
            button->setIcon(style()->standardIcon(b.icon));
        button->setToolTip(QString::fromUtf8(b.toolTip));
        // Set per button, since each shows either its text or its icon.
        button->setToolButtonStyle(b.caption ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
        connect(button, &QToolButton::clicked, this, [this, i = b.index] { cmdToolbar_Click(i); });
        bar->addWidget(button);
        m_toolbar.insert(b.index, button);
        // Splits the row into the groups 0 to 2, 6 to 9 and 10 to 12.
        if (b.index == 2 || b.index == 9)
            bar->addSeparator();
    }

    // Visible while a drawing is being sent.
    auto* spacer = new QWidget(bar);
    // The expanding spacer takes the free width and pushes the indicator to the right end.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);
    // A holder keeps the place, so the indicator itself can simply be shown and hidden.
    auto* holder = new QWidget(bar);
    // The sizes belong together: 4 + 14 + 4 fills the 22 pixels, and the radius of 7 is half of
    // 14, which makes the square a round lamp.
    holder->setFixedSize(22, 22);
    ctlSendIndicator = new QFrame(holder);
    ctlSendIndicator->setObjectName("ctlSendIndicator");
    ctlSendIndicator->setGeometry(4, 4, 14, 14);
    ctlSendIndicator->setStyleSheet("background: #d02020; border-radius: 7px;");
    ctlSendIndicator->setToolTip(QStringLiteral("Zeichnung wird gesendet"));
    // Starts hidden; the drawing page switches it through the callback it gets in composePages().
    ctlSendIndicator->hide();
    bar->addWidget(holder);
    addToolBar(Qt::TopToolBarArea, bar);
}
