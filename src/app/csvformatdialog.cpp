/*
 * A modal dialog that shows how a CSV file or workbook was read and lets the user override it. The
 * constructor fills each control from the current overrides, measured against the format found;
 * overrides() reads the controls back into a fresh CsvOverrides. QtFormatDialogs::askOverrides
 * runs the dialog and returns that result only when it is accepted. The sheet, preamble-text and
 * trailer controls are made only when the file calls for them, so the code checks the sheet and
 * trailer pointers before reading them.
 */
#include "app/csvformatdialog.h"

#include "app/formatdialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Item 0 of each choice keeps what the file shows.
constexpr char kDelimiters[] = {0, ',', ';', '\t'};
// Each table's order matches its combo box's items, so currentIndex picks the value directly and
// indexOf maps a saved value back to its item.
constexpr char kDecimals[] = {0, '.', ','};
constexpr vez::DateOrder kOrders[] = {vez::DateOrder::Unknown, vez::DateOrder::DayMonth, vez::DateOrder::MonthDay};

// The position of v in the table; a value not listed falls back to 0, the "As found" item, so a
// saved ':' delimiter shows as As found.
template <class T, size_t N>
int indexOf(const T (&values)[N], T v)
{
    for (size_t i = 0; i < N; ++i)
        if (values[i] == v)
            return int(i);
    return 0;
}

} // namespace

CsvFormatDialog::CsvFormatDialog(QWidget *parent, const vez::CsvFormat &found, const vez::CsvOverrides &current)
    : QDialog(parent), m_current(current)
{
    setObjectName(QStringLiteral("frmCsvFormat"));
    setWindowTitle(QStringLiteral("How the file is read"));
    auto *form = new QFormLayout;
    // The sheet box appears for a workbook or when a sheet was already chosen, so a saved sheet
    // choice is still shown.
    if (found.sheetNumber > 0 || !current.sheet.empty()) {
        // A workbook: which sheet is read ("As found": the first that holds readings).
        cboSheet = new QComboBox(this);
        cboSheet->setObjectName(QStringLiteral("cboSheet"));
        cboSheet->addItem(QStringLiteral("As found (%1)").arg(QString::fromStdString(found.sheetName)));
        for (const std::string &name : found.sheetNames)
            cboSheet->addItem(QString::fromStdString(name));
        // A saved sheet name that is not among the listed names (findText gives -1) falls back to
        // As found.
        const int at = cboSheet->findText(QString::fromStdString(current.sheet));
        cboSheet->setCurrentIndex(current.sheet.empty() || at < 0 ? 0 : at);
        form->addRow(QStringLiteral("Sheet:"), cboSheet);
    }
    cboDelimiter = new QComboBox(this);
    cboDelimiter->setObjectName(QStringLiteral("cboDelimiter"));
    cboDelimiter->addItems({QStringLiteral("As found"), QStringLiteral("Comma"), QStringLiteral("Semicolon"),
                            QStringLiteral("Tab")});
    cboDelimiter->setCurrentIndex(indexOf(kDelimiters, current.delimiter));
    form->addRow(QStringLiteral("Delimiter:"), cboDelimiter);
    cboDecimal = new QComboBox(this);
    cboDecimal->setObjectName(QStringLiteral("cboDecimal"));
    cboDecimal->addItems({QStringLiteral("As found"), QStringLiteral("Point"), QStringLiteral("Comma")});
    cboDecimal->setCurrentIndex(indexOf(kDecimals, current.decimal));
    form->addRow(QStringLiteral("Decimal separator:"), cboDecimal);
    spnPreamble = new QSpinBox(this);
    spnPreamble->setObjectName(QStringLiteral("spnPreamble"));
    // The minimum, -1, shows the special "As found" text; 0 and up set an explicit number of
    // preamble lines.
    spnPreamble->setRange(-1, 999);
    spnPreamble->setSpecialValueText(QStringLiteral("As found (%1)").arg(found.preambleLines));
    spnPreamble->setValue(current.skipLines);
    form->addRow(QStringLiteral("Preamble lines:"), spnPreamble);
    if (!found.preamble.empty()) {
        // The lines left out above the header (device, serial number, interval ...).
        QStringList lines;
        for (const std::string &line : found.preamble)
            lines << QString::fromStdString(line);
        txtPreamble = new QPlainTextEdit(lines.join(QLatin1Char('\n')), this);
        txtPreamble->setObjectName(QStringLiteral("txtPreamble"));
        txtPreamble->setReadOnly(true);
        txtPreamble->setLineWrapMode(QPlainTextEdit::NoWrap);
        // Capped at six lines' height, so a long preamble scrolls instead of stretching the form.
        txtPreamble->setMaximumHeight(txtPreamble->fontMetrics().lineSpacing() * 6);
        form->addRow(QStringLiteral("Lines above the header:"), txtPreamble);
    }
    cboDateOrder = new QComboBox(this);
    cboDateOrder->setObjectName(QStringLiteral("cboDateOrder"));
    cboDateOrder->addItems({QStringLiteral("As found"), QStringLiteral("Day/month"), QStringLiteral("Month/day")});
    cboDateOrder->setCurrentIndex(indexOf(kOrders, current.dateOrder));
    form->addRow(QStringLiteral("Date order:"), cboDateOrder);

    // Left-out columns, ticked to take part after all; the ones put back already stay listed.
    lstLeftOut = new QListWidget(this);
    lstLeftOut->setObjectName(QStringLiteral("lstLeftOut"));
    // Each item keeps the bare header in UserRole, because the shown text may carry the reason in
    // brackets; overrides() reads that role.
    const auto addColumn = [&](const std::string &header, const std::string &why, bool kept) {
        auto *item = new QListWidgetItem(QString::fromStdString(header + (why.empty() ? "" : " (" + why + ")")), lstLeftOut);
        item->setData(Qt::UserRole, QString::fromStdString(header));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(kept ? Qt::Checked : Qt::Unchecked);
    };
    for (const vez::LeftOutColumn &c : found.leftOut)
        addColumn(c.header, c.why, false);
    // Columns already put back are listed ticked and without a reason, so unticking one drops it
    // from keepColumns.
    for (const std::string &kept : current.keepColumns)
        addColumn(kept, "", true);
    form->addRow(QStringLiteral("Compute also:"), lstLeftOut);
    // The checkbox is made only when a trailer was found or is already kept, so chkTrailer may
    // stay null.
    if (found.trailerLines > 0 || current.keepTrailer) {
        // The summary block after the readings, left out unless ticked.
        chkTrailer = new QCheckBox(QStringLiteral("Read the %1 summary line(s) after the readings as readings")
                                       .arg(found.trailerLines), this);
        chkTrailer->setObjectName(QStringLiteral("chkTrailer"));
        chkTrailer->setChecked(current.keepTrailer);
        form->addRow(QString(), chkTrailer);
    }

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

vez::CsvOverrides CsvFormatDialog::overrides() const
{
    vez::CsvOverrides o;
    // Clamping keeps each table index in range even with no item selected: a currentIndex of -1
    // becomes 0, As found.
    o.delimiter = kDelimiters[std::clamp(cboDelimiter->currentIndex(), 0, 3)];
    o.decimal = kDecimals[std::clamp(cboDecimal->currentIndex(), 0, 2)];
    o.skipLines = spnPreamble->value();
    o.dateOrder = kOrders[std::clamp(cboDateOrder->currentIndex(), 0, 2)];
    o.keepTrailer = chkTrailer && chkTrailer->isChecked();
    // Index 0 is As found and leaves sheet empty; any other item is stored by its shown name.
    if (cboSheet && cboSheet->currentIndex() > 0)
        o.sheet = cboSheet->currentText().toStdString();
    for (int i = 0; i < lstLeftOut->count(); ++i) {
        const QListWidgetItem *item = lstLeftOut->item(i);
        if (item->checkState() == Qt::Checked)
            o.keepColumns.push_back(item->data(Qt::UserRole).toString().toStdString());
    }
    return o;
}

std::optional<vez::CsvOverrides> QtFormatDialogs::askOverrides(const vez::CsvFormat &found,
                                                               const vez::CsvOverrides &current)
{
    CsvFormatDialog dialog(m_parent, found, current);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.overrides();
}
