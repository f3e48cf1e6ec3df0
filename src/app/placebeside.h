#pragma once
// placeBeside: puts a window next to another one, to its left or to its right, kept on the
// screen (shared-module procedure, trace tag "p05"). All values in twips.
class ErrorReport;
class QWidget;

void placeBeside(QWidget *child, QWidget *parent, bool toLeft, ErrorReport &errors);
