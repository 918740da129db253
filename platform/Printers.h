#pragma once
// The printers the programs print on: the system's, and one that prints to a PDF file the
// user names (as a print dialog's "print to file" does), so that printing works on a machine
// without a print system.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QWidget;

namespace Printers {

// One print: the page device to paint on, and its end, which says whether the print went out
// whole.
class PrintJob
{
public:
    virtual ~PrintJob() = default;
    virtual QPagedPaintDevice &device() = 0;
    // Called once the painter has ended. False when the print could not be finished; *why
    // then says what failed, in the user's words.
    virtual bool finish(QString *why) = 0;
};

// How many printers a print can go to: the system's and the PDF file printer.
int Count();

// A job for one print: on the system's default printer, else into the PDF file chooseFile
// gives. The PDF is put together in memory and written when the job finishes, whole or not at
// all: a full disk leaves no cut file, and an earlier file of that name as it was. nullptr
// when there is no printer, or when no file name was given (cancelled).
std::unique_ptr<PrintJob> ForOnePrint(const std::function<QString()>& chooseFile);

// Asks for the PDF file to print to, in a save dialog; "" when cancelled.
QString AskForPdfFile(QWidget* parent);

// Test hooks: the system's printer names (an empty function restores the real list), and
// whether files can be printed to.
void setSystemPrinters(std::function<QStringList()> names);
void setFilePrinting(bool available);

}  // namespace Printers
