// formgroups OUTPUT.cpp [--pages FORM.ui...] [--panels FORM.ui...]
//
// Writes what the forms say of each named control as a C++ table for the model library, which has
// no widgets to ask: the group the window shows it under ("page title › group box title", the page
// for the forms that are pages of the main tab control) and the items of a list box. The window's
// own describer walks the same widgets at run time; a test holds the two to each other.

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

struct Node
{
    QString className;
    QString name;
    QString title; // a group box's title
    QString windowTitle;
    QStringList items; // a list box's items
    std::vector<std::unique_ptr<Node>> children;
};

// The text of a <property> holding a <string>; empty for any other kind of value.
QString readStringProperty(QXmlStreamReader& xml)
{
    QString text;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"string")
            text = xml.readElementText();
        else
            xml.skipCurrentElement();
    }
    return text;
}

std::unique_ptr<Node> readWidget(QXmlStreamReader& xml);

// The widgets of a layout (and of the layouts inside it) belong to the widget that holds it.
void readLayout(QXmlStreamReader& xml, Node& owner)
{
    while (xml.readNextStartElement()) {
        if (xml.name() != u"item") {
            xml.skipCurrentElement();
            continue;
        }
        while (xml.readNextStartElement()) {
            if (xml.name() == u"widget")
                owner.children.push_back(readWidget(xml));
            else if (xml.name() == u"layout")
                readLayout(xml, owner);
            else
                xml.skipCurrentElement();
        }
    }
}

std::unique_ptr<Node> readWidget(QXmlStreamReader& xml)
{
    auto node = std::make_unique<Node>();
    node->className = xml.attributes().value(QLatin1StringView("class")).toString();
    node->name = xml.attributes().value(QLatin1StringView("name")).toString();
    while (xml.readNextStartElement()) {
        const auto element = xml.name();
        if (element == u"property") {
            const QString property = xml.attributes().value(QLatin1StringView("name")).toString();
            const QString text = readStringProperty(xml);
            if (property == u"title")
                node->title = text;
            else if (property == u"windowTitle")
                node->windowTitle = text;
        } else if (element == u"widget") {
            node->children.push_back(readWidget(xml));
        } else if (element == u"layout") {
            readLayout(xml, *node);
        } else if (element == u"item") {
            QString text;
            while (xml.readNextStartElement()) {
                if (xml.name() == u"property" && xml.attributes().value(QLatin1StringView("name")) == u"text")
                    text = readStringProperty(xml);
                else
                    xml.skipCurrentElement();
            }
            node->items << text;
        } else {
            xml.skipCurrentElement();
        }
    }
    return node;
}

struct Control
{
    QString group;
    QStringList items;
};

QString joined(const QString& a, const QString& b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a + QStringLiteral(" › ") + b;
}

// As the window's walk finds it: the innermost group box with a title, then the page.
void collect(const Node& node, const QString& page, const QString& box, std::map<QString, Control>& controls)
{
    const QString inner = (node.className == u"QGroupBox" && box.isEmpty()) ? node.title : box;
    if (!node.name.isEmpty())
        controls[node.name] = Control{joined(page, inner), node.items};
    for (const auto& child : node.children)
        collect(*child, page, inner, controls);
}

// A C++ string literal of UTF-8 text: bytes outside printable ASCII as octal escapes.
QByteArray literal(const QString& text)
{
    QByteArray out = "\"";
    for (const char c : text.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            out += '\\' + QByteArray(1, c);
        else if (byte < 0x20 || byte >= 0x7f)
            out += '\\' + QByteArray::number(byte, 8).rightJustified(3, '0');
        else
            out += c;
    }
    return out + '"';
}

bool readForm(const QString& path, bool page, std::map<QString, Control>& controls)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "formgroups: cannot read %s\n", qPrintable(path));
        return false;
    }
    QXmlStreamReader xml(&file);
    while (xml.readNextStartElement()) {
        if (xml.name() == u"ui")
            continue;
        if (xml.name() != u"widget") {
            xml.skipCurrentElement();
            continue;
        }
        const std::unique_ptr<Node> root = readWidget(xml);
        // A page's controls are under its title; its own name is the page, not a control on it.
        collect(*root, page ? root->windowTitle : QString(), QString(), controls);
    }
    if (xml.hasError()) {
        std::fprintf(stderr, "formgroups: %s: %s\n", qPrintable(path), qPrintable(xml.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: formgroups OUTPUT.cpp [--pages FORM.ui...] [--panels FORM.ui...]\n");
        return 2;
    }
    const QString output = args.takeFirst();
    std::map<QString, Control> controls;
    bool pages = false;
    for (const QString& arg : args) {
        if (arg == u"--pages" || arg == u"--panels") {
            pages = arg == u"--pages";
            continue;
        }
        if (!readForm(arg, pages, controls))
            return 1;
    }

    QByteArray out = "// Generated from the forms by tools/formgroups when the program is built; not to be edited.\n\n"
                     "#include \"config/formgroups.h\"\n\nnamespace config::forms {\n\n"
                     "const char* const kItems[] = {\n";
    QByteArray table = "const FormControl kControls[] = {\n";
    int item = 0;
    for (const auto& [name, control] : controls) {
        table += "    {" + literal(name) + ", " + literal(control.group) + ", " + QByteArray::number(item) + ", "
                 + QByteArray::number(control.items.size()) + "},\n";
        for (const QString& text : control.items)
            out += "    " + literal(text) + ",\n";
        item += int(control.items.size());
    }
    if (item == 0)
        out += "    nullptr,\n";
    out += "};\n\n" + table + "};\n\nconst std::size_t kControlCount = " + QByteArray::number(qulonglong(controls.size()))
           + ";\n\n} // namespace config::forms\n";

    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        std::fprintf(stderr, "formgroups: cannot write %s\n", qPrintable(output));
        return 1;
    }
    return 0;
}
