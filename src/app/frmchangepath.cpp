/*
 * A dialog that picks the data folder: a drive list of mounted volumes, a list of the current
 * folder's subfolders, and a label with the chosen path. Picking a drive opens the folder last
 * visited on that volume, or its root. Double-clicking an entry moves there through setDirPath,
 * which refills the list, sets the drive list without running Drive1_Change, and updates the
 * label. OK and Cancel both take the label's folder as the data folder, only OK writes it through
 * programFolder, and both end in finish(), which gives control back to the main window and deletes
 * the dialog.
 */
#include "app/frmchangepath.h"

#include "app/appcontext.h"
#include "app/busypointer.h"
#include "app/dialogs.h"
#include "app/frmmeankinetictemp.h"
#include "app/readinglistview.h"
#include "app/twips.h"
#include "engine/vezerror.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>
#include <QWindow>
#include <algorithm>

namespace {

// Each folder entry keeps its full path under this role; the entry shows only the name or "..".
const int pathRole = Qt::UserRole + 1;

// File systems that are no place for data files.
bool pseudoFileSystem(const QByteArray &type)
{
    // Volumes with these file system types are left out of the drive list, except the root itself.
    static const QList<QByteArray> pseudo = {
        "proc",   "sysfs",     "devtmpfs",  "devpts",   "tmpfs",      "cgroup",  "cgroup2", "mqueue",
        "debugfs", "tracefs",  "securityfs", "pstore",  "bpf",        "autofs",  "fusectl", "configfs",
        "hugetlbfs", "binfmt_misc", "nsfs", "ramfs",    "efivarfs",   "squashfs", "rpc_pipefs", "overlay"};
    return pseudo.contains(type);
}

// Tidied and given native separators, so "C:/data//x/" shows as "C:\data\x" on Windows.
QString display(const QString &path) { return QDir::toNativeSeparators(QDir::cleanPath(path)); }

} // namespace

FrmChangePath::FrmChangePath(FrmMeanKineticTemp &main) : QDialog(nullptr), m_main(main)
{
    setObjectName(QStringLiteral("frmChangePath"));
    setWindowTitle(QStringLiteral("Change folder for VEZ files"));
    // Closing does not delete the dialog; finish() does, through deleteLater.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFont(main.font());

    auto make = [this](auto *w, const char *name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    Label1 = make(new QLabel(QStringLiteral("Select drive:"), this), "Label1");
    Drive1 = make(new QComboBox(this), "Drive1");
    label2 = make(new QLabel(QStringLiteral("Select folder:"), this), "label2");
    Dir1 = make(new QListWidget(this), "Dir1");
    Label3 = make(new QLabel(QStringLiteral("Selected folder:"), this), "Label3");
    lblPath = make(new QLabel(this), "lblPath");
    cmdOk = make(new QPushButton(QStringLiteral("&OK"), this), "cmdOk");
    cmdCancel = make(new QPushButton(QStringLiteral("&Cancel"), this), "cmdCancel");
    cmdOk->setDefault(true);
    cmdCancel->setAutoDefault(false);
    lblPath->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblPath->setWordWrap(true);
    lblPath->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    using Twips::setGeometry;
    // Places and sizes are given in twips and converted to pixels by Twips.
    setGeometry(Label1, 150, 120, 3000, 255);
    setGeometry(Drive1, 150, 400, 5700, 315);
    setGeometry(label2, 150, 840, 3000, 255);
    setGeometry(Dir1, 150, 1120, 5700, 2600);
    setGeometry(Label3, 150, 3840, 3000, 255);
    setGeometry(lblPath, 150, 4120, 5700, 540);
    setGeometry(cmdOk, 3060, 4830, 1350, 375);
    setGeometry(cmdCancel, 4500, 4830, 1350, 375);
    setFixedSize(Twips::toPixels(6000), Twips::toPixels(5400));

    // The drive list starts with no current entry, so no folder is opened until setDirPath or the
    // user picks one.
    setVolumes(mountedVolumes());

    ErrorReport &errors = main.context().errors;
    // Index -1 comes from a cleared list or no selection and is not a drive to open.
    connect(Drive1, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            Drive1_Change();
    });
    connect(Dir1, &QListWidget::itemDoubleClicked, this, [this, &errors](QListWidgetItem *item) {
        const int row = Dir1->row(item);
        // Under the trap, so a folder that has gone since the list was filled (setDirPath throws)
        // shows the report instead of escaping the slot.
        errors.run("vez102", [this, row] { openDirEntry(row); });
    });
    connect(cmdOk, &QPushButton::clicked, this, &FrmChangePath::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmChangePath::cmdCancel_Click);

    // Kept above the main window by the window manager, without being its child: a child
    // would be disabled together with the main window.
    create();
    // create() comes first so windowHandle() has a window; if the main window has no native window
    // yet, no transient parent is set.
    if (QWindow *w = windowHandle(); w && main.windowHandle())
        w->setTransientParent(main.windowHandle());
}

FrmChangePath::~FrmChangePath() = default;

QStringList FrmChangePath::mountedVolumes()
{
    QStringList roots;
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        const QString root = v.rootPath();
        // Volumes that are invalid, not ready or whose root is not a folder are skipped.
        if (!v.isValid() || !v.isReady() || !QFileInfo(root).isDir())
            continue;
        if (root != QDir::rootPath() && pseudoFileSystem(v.fileSystemType()))
            continue;
        // A root mounted more than once is listed only once.
        if (!roots.contains(root))
            roots << root;
    }
    const QString top = QDir::rootPath();
    // The root is taken out, the rest sorted, and outside Windows the root is put first: "/mnt/b",
    // "/", "/home" become "/", "/home", "/mnt/b".
    roots.removeAll(top);
    std::sort(roots.begin(), roots.end());
#ifndef Q_OS_WIN
    roots.prepend(top);
#endif
    return roots;
}

QString FrmChangePath::volumeOf(const QString &path)
{
    QStorageInfo info(path);
    if (info.isValid())
        return info.rootPath();
#ifdef Q_OS_WIN
    // When no storage information is found, the first three characters of the path stand for the
    // drive on Windows, and the file system root elsewhere.
    return QDir::cleanPath(path).left(3);
#else
    return QDir::rootPath();
#endif
}

bool FrmChangePath::volumeReady(const QString &root)
{
    QStorageInfo info(root);
    // Refreshed, so a volume that went away after the list was filled is seen as not ready now.
    info.refresh();
    const QFileInfo dir(root);
    return info.isValid() && info.isReady() && dir.isDir() && dir.isReadable();
}

void FrmChangePath::setVolumes(const QStringList &roots)
{
    // Filled with signals blocked, so building the list opens no folder.
    const QSignalBlocker block(Drive1);
    Drive1->clear();
    for (const QString &root : roots)
        Drive1->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), display(root), root);
    Drive1->setCurrentIndex(-1);
}

int FrmChangePath::driveIndex(const QString &root) const { return Drive1->findData(root); }

QString FrmChangePath::drive() const { return Drive1->currentData().toString(); }

// Shows in the drive list the volume of a folder that the folder list reached, without
// running Drive1_Change: the folder list is already where it should be.
void FrmChangePath::showDriveOf(const QString &path)
{
    const QString root = volumeOf(path);
    const QSignalBlocker block(Drive1);
    int index = driveIndex(root);
    // A volume missing from the list, such as one filtered out above, is added so the list can
    // still show it.
    if (index < 0) {
        Drive1->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), display(root), root);
        index = Drive1->count() - 1;
    }
    Drive1->setCurrentIndex(index);
}

// Unlike showDriveOf, the index change is not blocked, so it runs Drive1_Change and opens that
// volume's folder; choosing the entry already current sends no signal.
void FrmChangePath::setDrive(const QString &path)
{
    const QString root = volumeOf(path);
    int index = driveIndex(root);
    if (index < 0) {
        const QSignalBlocker block(Drive1);
        Drive1->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), display(root), root);
        index = Drive1->count() - 1;
    }
    Drive1->setCurrentIndex(index);
}

QString FrmChangePath::dirPath() const { return m_dirPath.isEmpty() ? QString() : display(m_dirPath); }

void FrmChangePath::setDirPath(const QString &path)
{
    const QDir dir(QDir::fromNativeSeparators(path));
    // The check comes before any change, so a blank or missing folder leaves the list, the drive
    // and the label as they were.
    if (path.trimmed().isEmpty() || !dir.exists())
        throw vez::VezError(vez::ErrPathNotFound, path.toStdString());
    m_dirPath = QDir::cleanPath(dir.absolutePath());
    // Remembered for its volume, so going back to that drive reopens this folder.
    m_driveFolder.insert(volumeOf(m_dirPath), m_dirPath);
    fillFolderList();
    showDriveOf(m_dirPath);
    Dir1_Change();
}

void FrmChangePath::fillFolderList()
{
    Dir1->clear();
    const QDir dir(m_dirPath);
    QDir up(m_dirPath);
    // ".." is offered only when going up leads somewhere else; at a root there is no parent entry.
    if (up.cdUp() && QDir::cleanPath(up.absolutePath()) != m_dirPath) {
        auto *item = new QListWidgetItem(style()->standardIcon(QStyle::SP_FileDialogToParent), QStringLiteral(".."), Dir1);
        item->setData(pathRole, QDir::cleanPath(up.absolutePath()));
    }
    QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    // Sorted without regard to case, ties broken case-sensitively: "b", "a", "A" come out as "A",
    // "a", "b".
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    for (const QString &name : names) {
        auto *item = new QListWidgetItem(folderIcon, name, Dir1);
        item->setData(pathRole, dir.filePath(name));
    }
}

void FrmChangePath::openDirEntry(int row)
{
    // A row out of range gives no item and nothing happens.
    if (QListWidgetItem *item = Dir1->item(row))
        setDirPath(item->data(pathRole).toString());
}

void FrmChangePath::Drive1_Change()
{
    AppContext &ctx = m_main.context();
    ctx.errors.run("vez101", [this, &ctx] {
        const QString root = drive();
        // A drive that is not ready beeps, tells the user, and sets the drive list back without
        // moving the folder list.
        if (!volumeReady(root)) {
            BusyPointer::setNormal();
            ctx.dialogs.beep();
            vez::Message m;
            m.lines = {"The selected drive is not available.", "Please select another drive."};
            ctx.dialogs.show(m);
            // Back to the volume the folder list is on; the folder list stays where it was.
            if (!m_dirPath.isEmpty())
                showDriveOf(m_dirPath);
            else
                showDriveOf(QDir::rootPath());
            return;
        }
        // The folder last visited on this volume, or the volume's root when none was.
        setDirPath(m_driveFolder.value(root, root));
    });
}

void FrmChangePath::Dir1_Change()
{
    m_main.context().errors.run("vez102", [this] { lblPath->setText(dirPath()); });
}

// The folder shown in the dialog, with the trailing separator the data folder keeps.
QString FrmChangePath::chosenFolder() const
{
    // Taken from the label, so "/home/u/data" becomes "/home/u/data/"; an empty label gives only
    // the separator.
    QString folder = lblPath->text().trimmed();
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

void FrmChangePath::cmdOk_Click()
{
    AppContext &ctx = m_main.context();
    ctx.errors.run("vez100", [this, &ctx] {
        ctx.shared.dataFolder = chosenFolder();
        ctx.programFolder.writeDataFolder(ctx.shared.dataFolder);
        finish();
    });
}

void FrmChangePath::cmdCancel_Click()
{
    AppContext &ctx = m_main.context();
    ctx.errors.run("vez103", [this, &ctx] {
        // Cancel also takes the label's folder for this run, but does not write it to the program
        // folder.
        ctx.shared.dataFolder = chosenFolder();
        finish();
    });
}

// Escape and the window's close button go the same way as Cancel.
void FrmChangePath::reject() { cmdCancel_Click(); }

// What OK and Cancel do after the folder is taken: the main window shows it, lists its files
// and starts afresh; the dialog goes and the main window takes input again.
void FrmChangePath::finish()
{
    FrmMeanKineticTemp &w = m_main;
    // The main window reads the chosen folder while the dialog still exists.
    w.takeChosenFolder();

    hide();
    // The main window's pointer is cleared before deleteLater, so it does not reach a dialog about
    // to be deleted.
    w.frmChangePath = nullptr;
    deleteLater();
    w.setEnabled(true);
    w.raise();
    w.activateWindow();
}
