#pragma once
// The change-folder dialog "Change folder for VEZ files": a drive list (the mounted volumes), a
// folder list of the chosen volume, the folder that OK or Cancel will take, and the two buttons.
// It is modeless, but the main window is disabled while it is open; OK and Cancel (and Esc,
// and closing the window) enable it again.
#include <QDialog>
#include <QHash>
#include <QStringList>

class FrmMeanKineticTemp;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class FrmChangePath : public QDialog {
    Q_OBJECT
public:
    explicit FrmChangePath(FrmMeanKineticTemp &main);
    ~FrmChangePath() override;

    QLabel *Label1;
    QComboBox *Drive1;
    QLabel *label2;
    QListWidget *Dir1;
    QLabel *Label3;
    QLabel *lblPath;
    QPushButton *cmdOk;
    QPushButton *cmdCancel;

    // The folder list's folder, in native form without a trailing separator (except at a root).
    QString dirPath() const;
    // Sets the folder list to a folder and runs Dir1_Change. Throws VezError 76 when the folder
    // does not exist.
    void setDirPath(const QString &path);
    // Opens an entry of the folder list (what a double-click does): a subfolder or "..".
    void openDirEntry(int row);
    // The root of the chosen volume.
    QString drive() const;
    // Chooses the volume that holds `path` (which runs Drive1_Change when the choice changes).
    void setDrive(const QString &path);
    // Replaces the volumes of the drive list (the mounted volumes unless a test says otherwise).
    void setVolumes(const QStringList &roots);
    // The mounted volumes worth offering: ready, real file systems; "/" first.
    static QStringList mountedVolumes();
    // The volume holding a path.
    static QString volumeOf(const QString &path);

    void Drive1_Change();
    void Dir1_Change();
    void cmdOk_Click();
    void cmdCancel_Click();

    // Esc and the window's close button act as Cancel.
    void reject() override;

private:
    QString chosenFolder() const;
    void fillFolderList();
    void showDriveOf(const QString &path);
    int driveIndex(const QString &root) const;
    void finish();
    static bool volumeReady(const QString &root);

    FrmMeanKineticTemp &m_main;
    QString m_dirPath;                    // in Qt form ("/" separators)
    QHash<QString, QString> m_driveFolder; // the folder last opened on each volume
};
