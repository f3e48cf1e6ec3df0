#pragma once
// The small dialog that overrides how one CSV file is read: delimiter, decimal separator,
// preamble length, day/month order and the columns left out. It shows the lines found above
// the header as they are written, read only.
#include "engine/csvformat.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QSpinBox;

class CsvFormatDialog : public QDialog {
    Q_OBJECT
public:
    CsvFormatDialog(QWidget *parent, const vez::CsvFormat &found, const vez::CsvOverrides &current);
    // What the controls say now.
    vez::CsvOverrides overrides() const;

private:
    QComboBox *cboDelimiter, *cboDecimal, *cboDateOrder;
    QSpinBox *spnPreamble;
    QListWidget *lstLeftOut;
    QComboBox *cboSheet = nullptr;    // only for a workbook
    QCheckBox *chkTrailer = nullptr;  // only where the file has a summary block
    QPlainTextEdit *txtPreamble = nullptr;  // only when the file has a preamble
    vez::CsvOverrides m_current;
};
