/*
 * Reads the generation tool's arguments in two passes and renders its help from the same option
 * table. givenOptions checks only the shape of the line (known names, a value where one is needed,
 * none repeated or blank) and keeps the first fault. refusedValue then checks each value against
 * the load types and fills Arguments, stopping at the first refusal. readCommandLine runs them in
 * that order, with a help request winning over any refusal; helpText wraps every section to
 * HelpWidth columns through wrapped.
 */
#include "tools/GenerateCommandLine.h"

#include "generator/LayoutLists.h"
#include "generator/LoadType.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>

namespace generate {

namespace {

// One entry of the option table. A blank valueName makes the option a switch, and givenOptions
// refuses to give a switch a value.
struct Option {
    QString name;        // without the leading "--"
    QString valueName;   // empty for a switch
    QString help;
};

// Built once, on the first call. Its order is the order of the help's option list, and the
// references it hands out stay valid for the program's life.
const QList<Option>& options()
{
    static const QList<Option> list{
        {QStringLiteral("program-folder"), QStringLiteral("PASTA"),
         QStringLiteral("Pasta do programa (a do KORV.INI e do PARAM_ZEVAZ_PCASP.XML).")},
        {QStringLiteral("load"), QStringLiteral("N"), QStringLiteral("Tipo de carga, 0..8 (abaixo).")},
        {QStringLiteral("month"), QStringLiteral("MM"),
         QStringLiteral("Mês da carga mensal, 01..12 (obrigatório na carga 2).")},
        {QStringLiteral("date"), QStringLiteral("DD/MM/AAAA"),
         QStringLiteral("Data de referência da carga de envio imediato (obrigatória na carga 8).")},
        {QStringLiteral("entity"), QStringLiteral("CÓDIGO"), QStringLiteral("Código da entidade, 1..9999.")},
        {QStringLiteral("out"), QStringLiteral("PASTA"),
         QStringLiteral("Pasta onde os arquivos são gerados (a pasta da carga é criada dentro dela). O log da "
                        "geração, LOG_ERROS.XML, é gravado na pasta do programa, não nesta.")},
        {QStringLiteral("layouts"), QStringLiteral("NOME,..."),
         QStringLiteral("Só estes layouts da carga, com os nomes da lista da janela de geração, em maiúsculas ou "
                        "minúsculas; NENHUM sozinho não marca nenhum.")},
        {QStringLiteral("empty-files"), {}, QStringLiteral("Gerar Arquivos sem Registros.")},
        {QStringLiteral("no-hash"), {},
         QStringLiteral("Não gerar a Assinatura Digital no Final da Geração (HASH_ARQUIVOS_XMLS.TXT).")},
        {QStringLiteral("bare-fetch"), QStringLiteral("NOME,...|ALL"),
         QStringLiteral("Depois da geração, executa a consulta de origem destes produtores da carga (ALL: todos), "
                        "lê cada valor sem guardar nada e informa o tempo.")},
        {QStringLiteral("help"), {}, QStringLiteral("Mostra esta ajuda (também -h).")},
    };
    return list;
}

// Exact, case-sensitive match on the name without its dashes. Any other name gives nullptr, which
// the caller reports as an unknown option.
const Option* optionNamed(const QString& name)
{
    for (const Option& option : options())
        if (option.name == name)
            return &option;
    return nullptr;
}

// A whole number of the text with nothing else, or nullopt.
std::optional<int> wholeNumber(const QString& text)
{
    // Takes one to four digits after trimming, with no sign. " 0005 " gives 5, while "-1", "+3"
    // and "10000" give nullopt, so every caller sees 0..9999 and checks its own range.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,4}$"));
    if (!digits.match(text.trimmed()).hasMatch())
        return std::nullopt;
    return text.trimmed().toInt();
}

// The upper-case names of a list "A,b, C".
QSet<QString> upperCaseNames(const QString& list)
{
    QSet<QString> names;
    // Empty and blank items are dropped and duplicates collapse. "A,b, ,a" gives {A, B}, and " , "
    // gives an empty set, which the callers refuse.
    for (const QString& name : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!name.trimmed().isEmpty())
            names.insert(name.trimmed().toUpper());
    return names;
}

QString loadText(int index)
{
    // Dereferences the load type unchecked, so the index must already be a valid load. Callers
    // pass loadTypeIndex results or a load that refusedValue has accepted.
    return QStringLiteral("%1 (%2)").arg(index).arg(gen::loadTypeText(*gen::loadTypeFromIndex(index)));
}

// The options as given, each once and with a value where it takes one.
struct GivenOptions {
    QHash<QString, QString> values;   // by name; a switch holds ""
    bool help = false;
    QString refusal;
};

GivenOptions givenOptions(const QStringList& arguments)
{
    GivenOptions given;
    // A value read from the next argument advances i, so that argument is never read again as an
    // option.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("-h") || argument == QLatin1String("--help")) {
            given.help = true;
            continue;
        }
        if (!given.refusal.isEmpty())
            continue;   // the first fault is said; --help still answers
        // Anything not starting with two dashes is refused. A single-dash word other than -h
        // counts as an unknown option, and a bare word as an unexpected argument.
        if (!argument.startsWith(QLatin1String("--"))) {
            given.refusal = argument.startsWith(QLatin1Char('-'))
                ? QStringLiteral("opção desconhecida \"%1\"").arg(argument)
                : QStringLiteral("argumento inesperado \"%1\"").arg(argument);
            continue;
        }
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        // The name lies between the dashes and the first '='. "--load=3" has equals 6, giving
        // mid(2, 4) = "load"; without '=' the rest of the argument is the name. "--=x" gives an
        // empty name, which is refused as unknown.
        const QString name = argument.mid(2, equals < 0 ? -1 : equals - 2);
        const Option* option = optionNamed(name);
        if (!option) {
            given.refusal = QStringLiteral("opção desconhecida \"--%1\"").arg(name);
            continue;
        }
        QString value;
        if (option->valueName.isEmpty()) {
            if (equals >= 0) {
                given.refusal = QStringLiteral("a opção --%1 não aceita valor").arg(name);
                continue;
            }
        } else if (equals >= 0) {
            value = argument.mid(equals + 1);
        } else if (i + 1 < arguments.size() && !arguments[i + 1].startsWith(QLatin1String("--"))) {
            value = arguments[++i];
        } else {
            given.refusal = QStringLiteral("falta o valor da opção --%1").arg(name);
            continue;
        }
        if (given.values.contains(name)) {
            given.refusal = QStringLiteral("a opção --%1 foi informada mais de uma vez").arg(name);
            continue;
        }
        // An empty --out would be the current folder: no value is ever
        // taken for a default.
        if (!option->valueName.isEmpty() && value.trimmed().isEmpty()) {
            given.refusal = QStringLiteral("a opção --%1 foi informada com o valor vazio").arg(name);
            continue;
        }
        given.values.insert(name, value);
    }
    return given;
}

// The month of --month, or the refusal.
std::optional<QString> refusedMonth(const QString& text, Arguments& into)
{
    // "01" to "12", zero-padded or not, gives 1..12; "0", "13" and text that is not a number are
    // refused.
    const auto month = wholeNumber(text);
    if (!month || *month < 1 || *month > 12)
        return QStringLiteral("mês \"%1\" não é 01..12").arg(text);
    into.month = *month;
    return std::nullopt;
}

std::optional<QString> refusedLayouts(const QString& text, int load, Arguments& into)
{
    const QSet<QString> names = upperCaseNames(text);
    // A list of only commas or blanks names nothing, so it is refused rather than read as no
    // filter.
    if (names.isEmpty())
        return QStringLiteral("--layouts não nomeia nenhum layout (NENHUM para nenhum)");
    into.layouts = names;
    // NENHUM alone is accepted as it stands and skips the name check below; with any other name it
    // is refused.
    if (names.contains(NoLayouts))
        return names.size() > 1 ? std::optional<QString>(QStringLiteral("--layouts: NENHUM não pode vir com nomes de layouts"))
                                : std::nullopt;
    // The known names are the load's choice items reduced to their layout names and upper-cased to
    // match the input. load must be a valid index, because its type is dereferenced unchecked.
    QSet<QString> known;
    for (const QString& item : gen::choiceItems(*gen::loadTypeFromIndex(load)))
        known.insert(gen::itemLayoutName(item).toUpper());
    QStringList unknown;
    for (const QString& name : names)
        if (!known.contains(name))
            unknown << name;
    if (unknown.isEmpty())
        return std::nullopt;
    unknown.sort();
    return QStringLiteral("layouts desconhecidos na carga %1: %2").arg(load).arg(unknown.join(QStringLiteral(", ")));
}

// The values as the generation window would hold them; a value the window
// could not hold is refused.
std::optional<QString> refusedValue(const QHash<QString, QString>& values, Arguments& into)
{
    // Required options are checked in this fixed order, and only the first missing one is named.
    for (const QString& required : {QStringLiteral("program-folder"), QStringLiteral("load"), QStringLiteral("entity"),
                                    QStringLiteral("out")})
        if (!values.contains(required))
            return QStringLiteral("a opção --%1 é obrigatória").arg(required);
    into.programFolder = values.value(QStringLiteral("program-folder"));
    into.outputFolder = values.value(QStringLiteral("out"));

    const QString loadValue = values.value(QStringLiteral("load"));
    const auto load = wholeNumber(loadValue);
    // Accepted only when loadTypeFromIndex knows the index, so the accepted range is whatever that
    // table holds.
    if (!load || !gen::loadTypeFromIndex(*load))
        return QStringLiteral("carga desconhecida \"%1\" (0..8)").arg(loadValue);
    into.load = *load;

    // The month and the date belong to one load each, as in the window: given
    // with another, they would be ignored without a word.
    const int monthlyLoad = gen::loadTypeIndex(gen::LoadType::Monthly);
    if (values.contains(QStringLiteral("month"))) {
        if (*load != monthlyLoad)
            return QStringLiteral("a opção --month só é aceita na carga %1").arg(loadText(monthlyLoad));
        if (const auto refused = refusedMonth(values.value(QStringLiteral("month")), into))
            return refused;
    } else if (*load == monthlyLoad) {
        return QStringLiteral("a carga %1 exige --month 01..12").arg(loadText(*load));
    }

    const int immediateLoad = gen::loadTypeIndex(gen::LoadType::Immediate);
    const bool immediate = *load == immediateLoad;
    if (values.contains(QStringLiteral("date")) && !immediate)
        return QStringLiteral("a opção --date só é aceita na carga %1").arg(loadText(immediateLoad));
    if (values.contains(QStringLiteral("date"))) {
        const QString date = values.value(QStringLiteral("date"));
        // A text that does not parse in this format, or that names a day the calendar lacks, is
        // refused. The trimmed text is kept as typed, not a reformatted date.
        if (!QDate::fromString(date.trimmed(), QStringLiteral("dd/MM/yyyy")).isValid())
            return QStringLiteral("data de referência \"%1\" não é uma data DD/MM/AAAA").arg(date);
        into.referenceDate = date.trimmed();
    } else if (immediate) {
        return QStringLiteral("a carga %1 exige --date DD/MM/AAAA").arg(loadText(*load));
    }

    // An entity code is a positive number of four digits at most (the window
    // lists it as "0005 - NOME"); whether the entity exists is known only
    // once the database is open.
    const QString entity = values.value(QStringLiteral("entity"));
    const auto code = wholeNumber(entity);
    // 0 is refused, and the digit pattern already caps the code at 9999: "0005" gives 5, while
    // "10000" is refused.
    if (!code || *code < 1)
        return QStringLiteral("entidade \"%1\" não é um código (1..9999)").arg(entity);
    into.entity = *code;

    if (values.contains(QStringLiteral("layouts")))
        if (const auto refused = refusedLayouts(values.value(QStringLiteral("layouts")), *load, into))
            return refused;

    if (values.contains(QStringLiteral("bare-fetch"))) {
        // Producer names are not checked here, and "all" in any letter case becomes ALL. An empty
        // list is refused, while an absent option leaves bareFetch unset.
        into.bareFetch = upperCaseNames(values.value(QStringLiteral("bare-fetch")));
        if (into.bareFetch->isEmpty())
            return QStringLiteral("--bare-fetch não nomeia nenhum produtor (ALL para todos)");
    }
    into.emptyFiles = values.contains(QStringLiteral("empty-files"));
    into.noHash = values.contains(QStringLiteral("no-hash"));
    return std::nullopt;
}

} // namespace

CommandLine readCommandLine(const QStringList& arguments)
{
    // outcome starts as Refused, so only a line that passes all three checks leaves as Run.
    CommandLine line;
    const GivenOptions given = givenOptions(arguments);
    // Help wins over any refusal, and the arguments are then left at their defaults.
    if (given.help) {
        line.outcome = CommandLine::Outcome::Help;
        return line;
    }
    if (!given.refusal.isEmpty()) {
        line.refusal = given.refusal;
        return line;
    }
    if (const auto refused = refusedValue(given.values, line.arguments)) {
        line.refusal = *refused;
        return line;
    }
    line.outcome = CommandLine::Outcome::Run;
    return line;
}

namespace {

constexpr int HelpWidth = 80;

// `head` followed by `words`, in lines of HelpWidth characters at most, the
// lines after the first indented by `indent` spaces; each line ends in a line
// break.
QString wrapped(const QString& head, const QString& words, int indent)
{
    QString text;
    QString line = head;
    for (const QString& word : words.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A line counts as having words only when it is not blank and does not end in a space. A
        // head that ends in a space therefore never breaks before its first word, and that word
        // follows the head even past the width.
        const bool lineHasWords = !line.trimmed().isEmpty() && !line.endsWith(QLatin1Char(' '));
        // Breaks when a space and the word would pass HelpWidth. With 75 characters on the line, a
        // five-letter word needs 81, so it moves to a fresh line of indent spaces.
        if (lineHasWords && line.size() + 1 + word.size() > HelpWidth) {
            text += line + QLatin1Char('\n');
            line = QString(indent, QLatin1Char(' '));
        }
        // A space goes only between words; a head that ends in a space, or a fresh indent, takes
        // the word directly.
        if (!line.trimmed().isEmpty() && !line.endsWith(QLatin1Char(' ')))
            line += QLatin1Char(' ');
        line += word;
    }
    return text + line + QLatin1Char('\n');
}

} // namespace

QString helpText()
{
    // Indent 14 is the width of "Uso: generate" plus its space, so continuation lines start under
    // the first option.
    QString text = wrapped(QStringLiteral("Uso: generate"),
                           QStringLiteral("--program-folder PASTA --load N --entity CÓDIGO --out PASTA [--month MM] "
                                          "[--date DD/MM/AAAA] [--layouts NOME,...] [--empty-files] [--no-hash] "
                                          "[--bare-fetch NOME,...|ALL]"),
                           14);
    text += QLatin1Char('\n');
    text += wrapped({},
                    QStringLiteral("Geração dos arquivos do Aplic sem janelas: a geração do programa sobre o banco de "
                                   "dados e as pastas da pasta do programa, com cada mensagem respondida como um "
                                   "usuário que confirma. As mensagens da geração saem na saída padrão; as da "
                                   "ferramenta, na saída de erros. Quando a geração precisa esperar por um registro "
                                   "que outra estação de trabalho ou janela está alterando, ela o diz na saída padrão "
                                   "assim que a espera começa (\"[Aguardando] ...\", com o cadastro) e quando termina."),
                    0);
    text += QStringLiteral("\nOpções (cada uma no máximo uma vez, e nenhum valor vazio):\n");
    // Options are listed in table order. Each head is two spaces, the padded 27 characters and a
    // space, which makes 30 columns, the same as the continuation indent.
    for (const Option& option : options()) {
        const QString head = QStringLiteral("--") + option.name
            + (option.valueName.isEmpty() ? QString() : QLatin1Char(' ') + option.valueName);
        text += wrapped(QStringLiteral("  ") + head.leftJustified(27) + QLatin1Char(' '), option.help, 30);
    }
    text += QStringLiteral("\nTipos de carga (--load):\n");
    // Runs until loadTypeFromIndex returns none, so the list follows that table. "  N  " is five
    // characters wide for a one-digit index, which matches indent 5.
    for (int index = 0; gen::loadTypeFromIndex(index); ++index)
        text += wrapped(QStringLiteral("  %1  ").arg(index), gen::loadTypeText(*gen::loadTypeFromIndex(index)), 5);
    text += QStringLiteral("\nCódigo de saída:\n");
    const std::pair<const char*, const char*> statuses[] = {
        {"0", "a geração chegou ao fim (também com erros no log) e gravou o log;"},
        {"1", "a geração parou ou falhou, ou o log não pôde ser gravado (pasta do programa, KORV.INI, arquivo de "
              "parâmetros, pasta dos arquivos padrões, pasta de dados do exercício ou pasta de saída ausentes, ou uma "
              "pasta de saída sem permissão de gravação, entre as causas);"},
        {"2", "erro de uso: opção desconhecida, repetida, sem valor ou com valor vazio, um valor não aceito (carga, "
              "mês, data, entidade, layout), --month fora da carga 2 ou --date fora da carga 8; nada é gravado então;"},
        {"130, 143", "a geração foi interrompida por SIGINT ou SIGTERM (128 + o número do sinal)."},
    };
    for (const auto& [status, meaning] : statuses) {
        const QString head = QStringLiteral("  ") + QString::fromUtf8(status);
        // Heads shorter than 7 are padded to 7. "  130, 143" is 10 wide and gets two spaces
        // instead, so its text starts past column 7, while its continuation lines still indent 7.
        text += wrapped(head.size() < 7 ? head.leftJustified(7) : head + QStringLiteral("  "), QString::fromUtf8(meaning), 7);
    }
    return text;
}

} // namespace generate
