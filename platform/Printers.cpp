#include "Printers.h"

#include "SafeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace Printers {

namespace {

std::function<QStringList()>& systemPrinters()
{
    static std::function<QStringList()> names;
    return names;
}

bool& filePrinting()
{
    static bool available = true;
    return available;
}

QStringList systemPrinterNames()
{
    return systemPrinters() ? systemPrinters()() : QPrinterInfo::availablePrinterNames();
}

class SystemPrintJob : public PrintJob
{
public:
    SystemPrintJob() : m_printer(QPrinter::HighResolution) { m_printer.setCopyCount(1); }
    QPagedPaintDevice &device() override { return m_printer; }
    bool finish(QString *why) override
    {
        if (m_printer.printerState() != QPrinter::Error) return true;
        if (why) *why = QStringLiteral("印表機無法完成列印");
        return false;
    }

private:
    QPrinter m_printer;
};

class PdfFileJob : public PrintJob
{
public:
    explicit PdfFileJob(const QString &file) : m_file(file), m_buffer(&m_bytes), m_writer(&m_buffer)
    {
        m_buffer.open(QIODevice::WriteOnly);
        m_writer.setResolution(1200);  // as fine as the system printer's high resolution
    }
    QPagedPaintDevice &device() override { return m_writer; }
    bool finish(QString *why) override
    {
        if (SafeFile::write(m_file, m_bytes)) return true;
        if (why) *why = QStringLiteral("無法寫入 ") + m_file;
        return false;
    }

private:
    QString m_file;
    QByteArray m_bytes;
    QBuffer m_buffer;
    QPdfWriter m_writer;
};

}  // namespace

int Count() { return int(systemPrinterNames().size()) + (filePrinting() ? 1 : 0); }

std::unique_ptr<PrintJob> ForOnePrint(const std::function<QString()>& chooseFile)
{
    if (!systemPrinterNames().isEmpty()) return std::make_unique<SystemPrintJob>();
    if (!filePrinting()) return nullptr;
    QString file = chooseFile ? chooseFile() : QString();
    if (file.isEmpty()) return nullptr;
    if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) file += QLatin1String(".pdf");
    return std::make_unique<PdfFileJob>(file);
}

QString AskForPdfFile(QWidget* parent)
{
    QFileDialog dialog(parent, QString(), QDir::homePath(), QStringLiteral("PDF (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                   : QString();
}

void setSystemPrinters(std::function<QStringList()> names) { systemPrinters() = std::move(names); }
void setFilePrinting(bool available) { filePrinting() = available; }

}  // namespace Printers
