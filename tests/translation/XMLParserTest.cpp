/*
 * Tests the XML reading and writing: a TXMLStream over a string, or a file in the fake platform,
 * feeds TXMLTokenizer, whose tokens TECXMLParser builds into a TXMLItem tree, and SaveToStream or
 * SaveToFile writes the tree back. Dump renders a tree in a compact notation so a whole expected
 * tree fits in one table entry. The tests cover whitespace and entity normalising, the error
 * messages of the tokenizer and of the tree builder, the tokenizer's buffer limit and the
 * large-token fallback, the parser's events and vetoes, tree editing, and the two writer layouts.
 */
#include "platform/fake/FakePlatform.h"
#include "translation/ECXMLParser.h"

#include <gtest/gtest.h>

namespace {
// name[attr=value,...]'text'(children) — compact enough to write expected trees in a table.
std::string Dump(const TXMLItem& item) {
    // An unnamed item adds nothing for its name, which is why an empty document dumps as "" and
    // "<a/>" as "(a)", an unnamed root holding a.
    std::string out = item.Name();
    if (!item.Params().empty()) {
        out += '[';
        for (std::size_t i = 0; i < item.Params().size(); ++i)
            out += (i ? "," : "") + item.Params()[i];
        out += ']';
    }
    if (!item.Text().empty()) out += "'" + item.Text() + "'";
    if (item.Count()) {
        out += '(';
        for (int i = 0; i < item.Count(); ++i)
            out += (i ? " " : "") + Dump(item.Items(i));
        out += ')';
    }
    return out;
}

// Any error from loading reaches the caller.
std::string LoadDump(const std::string& input) {
    TECXMLParser parser;
    TXMLStream stream(input);
    parser.LoadFromStream(stream);
    return Dump(parser.Root());
}

struct TreeCase {
    std::string Input;
    const char* Tree;
};

class ParsesTo : public ::testing::TestWithParam<TreeCase> {};

// The "<?xml" declaration is dropped in any letter case while any other "<?...?>" becomes the
// root's name; unclosed tags are accepted; a trailing "<" adds a nameless child; a NUL byte ends
// the data; blanks and line breaks framing a text are trimmed.
TEST_P(ParsesTo, Tree) {
    const TreeCase& c = GetParam();
    EXPECT_EQ(LoadDump(c.Input), c.Tree) << c.Input;
}

// Worked readings: "&amp;lt;" decodes once to "&lt;"; "&#x0d;" becomes CR LF; a double space
// shrinks to one, a CR LF or LF CR pair in text is dropped while a lone CR or LF stays; text
// around a child joins with CR LF; in attributes blanks shrink and entities decode, single quotes
// stay part of the value, and a tab keeps the whole tag as one name.
INSTANTIATE_TEST_SUITE_P(
    Documents, ParsesTo,
    ::testing::Values(
        TreeCase{"", ""}, TreeCase{" \r\n\t ", ""}, TreeCase{"<a/>", "(a)"},
        TreeCase{"<?xml version=\"1.0\"?><r><c>t</c></r>", "r(c't')"},
        TreeCase{"<r>&amp;lt; a&amp;b &quot;q&quot; &gt;</r>", "r'&lt; a&b \"q\" >'"},
        TreeCase{"<r>x&#x0d;y</r>", "r'x\r\ny'"}, TreeCase{"<r>a  b\r\nc</r>", "r'a bc'"},
        TreeCase{"<r>a\n\rb\rc\nd</r>", "r'ab\rc\nd'"}, TreeCase{"<r>x<c/>y</r>", "r'x\r\ny'(c)"},
        TreeCase{"<r a=\"\" b=\"2\"/>", "(r[a=,b=2])"},
        TreeCase{"<r a = \"x  y\" b=\"&lt;\">t</r>", "r[a=x y,b=<]'t'"},
        TreeCase{"<r a='1'/>", "(r[a='1'])"}, TreeCase{"<r\tx=\"1\"/>", "(r\tx=\"1\")"},
        TreeCase{"<?XML version=1.0?><r/>", "(r)"}, TreeCase{"<?other?><r/>", "?other?(r)"},
        TreeCase{"<a><b>", "a(b)"}, TreeCase{"<a><!-- c -->t</a>", "a"},
        TreeCase{"<a><!-- 1 --><!-- 2 --><b/></a>", "a(b)"}, TreeCase{"<a></a><!-- end -->", "a"},
        TreeCase{"<a><!-- never closed", "a"}, TreeCase{"<a>x<", "a'x'()"},
        TreeCase{"<a b=\"1", "a[b=1]"}, TreeCase{std::string("<a>x\0<b/></a>", 13), "a'x'"},
        TreeCase{"<r><c>\r\n  t\r\n</c>\r\n</r>", "r(c't')"}));

struct ErrorCase {
    const char* Input;
    const char* Message;
};

class FailsWith : public ::testing::TestWithParam<ErrorCase> {};

// A tree error must be an EQelError but not the EXMLParserError the tokenizer throws; end tags
// compare with case, and an end tag before any start tag is matched against an empty name, hence
// "</>".
TEST_P(FailsWith, Message) {
    const ErrorCase& c = GetParam();
    try {
        LoadDump(c.Input);
        FAIL() << "no error for " << c.Input;
    } catch (const EXMLParserError&) {
        FAIL() << "a tree error must not look like a tokenizer error";
    } catch (const EQelError& error) {
        EXPECT_EQ(error.Message(), c.Message);
    }
}

// After the document element, neither a comment followed by an element nor plain text is accepted.
INSTANTIATE_TEST_SUITE_P(
    Documents, FailsWith,
    ::testing::Values(ErrorCase{"<a><b></a>", "XML Parser mismatch: Wanted </b>, got </a>"},
                      ErrorCase{"<a></A>", "XML Parser mismatch: Wanted </a>, got </A>"},
                      ErrorCase{"</a>", "XML Parser mismatch: Wanted </>, got </a>"},
                      ErrorCase{"<a></a><b/>", "Junk after document element </a>"},
                      ErrorCase{"<a></a><!-- c --><b/>", "Junk after document element </a>"},
                      ErrorCase{"<a></a>text", "Junk after document element </a>"}));

// Every cut-off prefix of a document loads or fails with an error, never anything worse.
TEST(XMLParser, EveryPrefixOfADocumentStaysInsideTheData) {
    const std::string doc = "<?xml version=\"1.0\"?>\r\n<l id=\"de\" name=\"D &amp; E\">\r\n"
                            "<!-- note --><info><version>2</version></info>\r\n"
                            "<t><e><Key>a.b</Key><Original>x&#x0d;y</Original></e></t></l>\r\n";
    // n runs from 0 to the full size, so every cut, inside the declaration, an attribute value, an
    // entity, the comment or a tag, is tried; only EQelError is caught, so any other exception
    // fails the test.
    for (std::size_t n = 0; n <= doc.size(); ++n) {
        try {
            LoadDump(doc.substr(0, n));
        } catch (const EQelError&) {
        }
    }
    // The declaration and the comment leave nothing in the tree, "&amp;" in the attribute decodes,
    // and "&#x0d;" becomes CR LF.
    EXPECT_EQ(LoadDump(doc),
              "l[id=de,name=D & E](info(version'2') t(e(Key'a.b' Original'x\r\ny')))");
}

TEST(XMLTokenizer, CountsLinesAndLeavesTheStreamAtTheCurrentToken) {
    TXMLStream stream("\n<a>\n\n  text\n</a>");
    {
        TXMLTokenizer tokenizer(stream);
        // Building the tokenizer already reads the first token; Line is the line that token starts
        // on, counted from 1.
        EXPECT_EQ(tokenizer.Line(), 2);
        tokenizer.NextToken();
        EXPECT_EQ(tokenizer.Kind(), TXMLTokenKind::Text);
        EXPECT_EQ(tokenizer.TokenText(), "text");
        EXPECT_EQ(tokenizer.Line(), 4);
    }
    // "\n<a>\n\n  " is 8 bytes, so 8 is the start of the current token: ending the tokenizer puts
    // the stream back there, not past what it buffered.
    EXPECT_EQ(stream.Position(), 8u); // the "t" of "text"

    // Starting at 4, the newline after "<a>", the new tokenizer reads the text token at once and,
    // when it ends, again leaves the stream at 8.
    stream.SetPosition(4);
    { TXMLTokenizer tokenizer(stream); }
    EXPECT_EQ(stream.Position(), 8u);
}

// Blank runs and texts longer than 16 bytes, with a double space on either side of the 16th.
TEST(XMLTokenizer, LongRunsKeepTheLineCountAndTheNormalising) {
    const std::string blanks = "\r\n" + std::string(20, ' ') + "\n\t\n" + std::string(17, ' ');
    TXMLStream stream(blanks + "<a>" + std::string(15, 'x') + "  y" + blanks + "</a>");
    TXMLTokenizer tokenizer(stream);
    EXPECT_EQ(tokenizer.Line(), 4);
    tokenizer.NextToken();
    EXPECT_EQ(tokenizer.Kind(), TXMLTokenKind::Text);
    EXPECT_TRUE(tokenizer.NeedsNormalising());
    EXPECT_EQ(tokenizer.TokenText(), std::string(15, 'x') + " y");
    tokenizer.NextToken();
    EXPECT_EQ(tokenizer.Kind(), TXMLTokenKind::EndTag);
    EXPECT_EQ(tokenizer.Line(), 7);
}

TEST(XMLParser, LongTagsAndTextsWithEntities) {
    const std::string x(14, 'x'), y(20, 'y');
    // The 14 x's put "&amp;" across the 16-byte mark, and the decoded text and the shrunk
    // attribute must still come out whole.
    EXPECT_EQ(LoadDump("<root name=\"a  long   attribute &amp; value\"><child>" + x +
                       "&amp;&#x0d;&lt;" + y + "&gt;</child></root>"),
              "root[name=a long attribute & value](child'" + x + "&\r\n<" + y + ">')");
}

TEST(XMLTokenizer, TokenKinds) {
    TXMLStream stream("<?xml?><a><b/>t</a>");
    TXMLTokenizer tokenizer(stream);
    std::vector<TXMLTokenKind> kinds;
    // Kind is read before each NextToken, so the first token, read by the constructor, is counted;
    // the loop stops at EndOfData.
    for (; tokenizer.Kind() != TXMLTokenKind::EndOfData; tokenizer.NextToken())
        kinds.push_back(tokenizer.Kind());
    using K = TXMLTokenKind;
    EXPECT_EQ(kinds,
              (std::vector<K>{K::Declaration, K::StartTag, K::EmptyTag, K::Text, K::EndTag}));
}

TEST(XMLTokenizer, ALineLongerThanTheBufferIsAParserError) {
    std::string input = "<a>\n" + std::string(TXMLTokenizer::BufferLimit + 10, 'x') + "\n</a>";
    TXMLStream stream(input);
    try {
        TXMLTokenizer tokenizer(stream);
        tokenizer.NextToken();
        FAIL();
    } catch (const EXMLParserError& error) {
        EXPECT_EQ(error.Message(), "Line too long on line 2");
    }
    stream.SetPosition(0);
    TXMLLargeTokenizer large(stream);
    large.NextToken();
    EXPECT_EQ(large.Kind(), TXMLTokenKind::Text);
    EXPECT_EQ(large.RawToken().size(), TXMLTokenizer::BufferLimit + 10);
}

TEST(XMLTokenizer, AnInputThatExactlyFillsTheBufferIsCutAtItsLastLine) {
    const std::size_t size = TXMLTokenizer::BufferLimit;
    // One line that fills the buffer does not fit it.
    std::string oneLine = "<a>" + std::string(size - 7, 'x') + "</a>";
    ASSERT_EQ(oneLine.size(), size);
    TXMLStream stream(oneLine);
    try {
        TXMLTokenizer tokenizer(stream);
        FAIL() << "a line that fills the buffer was accepted";
    } catch (const EXMLParserError& error) {
        EXPECT_EQ(error.Message(), "Line too long on line 1");
    }

    // With line feeds, the cut-off last line is read by the next refill, not lost.
    std::string lines = "<r>\n";
    int count = 0;
    // 9-byte lines are added until fewer than 30 bytes remain, then "<e>9</e>" and blanks pad the
    // last line so "</r>" ends at exactly size bytes; that last line is cut at the buffer's end
    // and must be read by the next refill, giving count + 1 children.
    while (lines.size() + 30 < size)
        lines += "<e>" + std::to_string(count++ % 10) + "</e>\n";
    lines += "<e>9</e>";
    lines += std::string(size - lines.size() - 4, ' ') + "</r>";
    ASSERT_EQ(lines.size(), size);
    TECXMLParser parser;
    TXMLStream whole(lines);
    parser.LoadFromStream(whole);
    ASSERT_EQ(parser.Root().Count(), count + 1);
    EXPECT_EQ(parser.Root().Items(count).Text(), "9");
}

TEST(XMLParser, LoadFromFileRetriesALongLineWithTheWholeFile) {
    TFakePlatform platform;
    platform.Files.PutFile("C:\\long.xml",
                           "<a>\n<b>" + std::string(TXMLTokenizer::BufferLimit, 'y') + "</b></a>");
    TECXMLParser parser;
    int asked = 0;
    // BeforeLoad runs once per attempt: the first attempt hits the long line, the second reads the
    // whole file, and the 'y' text arrives complete.
    parser.BeforeLoad = [&](TECXMLParser&, bool&) { ++asked; };
    parser.LoadFromFile("C:\\long.xml");
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(parser.Root().Items(0).Text().size(), TXMLTokenizer::BufferLimit);
}

TEST(XMLParser, ChunksOfALargeInputJoinAtLineStarts) {
    std::string input = "<r>\n";
    int lines = 0;
    // More than BufferLimit + 1000 bytes of short lines need more than one buffer fill; every
    // child present and the last one's text intact show the chunks meet at line starts.
    while (input.size() < TXMLTokenizer::BufferLimit + 1000) {
        input += "<e>" + std::to_string(lines++) + "</e>\n";
    }
    input += "</r>";
    TECXMLParser parser;
    TXMLStream stream(input);
    parser.LoadFromStream(stream);
    ASSERT_EQ(parser.Root().Count(), lines);
    EXPECT_EQ(parser.Root().Items(lines - 1).Text(), std::to_string(lines - 1));
}

TEST(XMLParser, MissingFileGivesThePlatformError) {
    TFakePlatform platform;
    // The fake's message ends in a period and CR LF; the error carries it without them, as an
    // EQelError other than EXMLParserError.
    platform.System.Messages[2] = "The system cannot find the file specified.\r\n";
    TECXMLParser parser;
    try {
        parser.LoadFromFile("C:\\none.xml");
        FAIL();
    } catch (const EXMLParserError&) {
        FAIL();
    } catch (const EQelError& error) {
        EXPECT_EQ(error.Message(), "The system cannot find the file specified");
    }
}

TEST(XMLParser, EventsAndNotifications) {
    TFakePlatform platform;
    TECXMLParser parser;
    std::vector<std::string> log;
    parser.XMLItemChanged = [&](TECXMLParser&, TXMLItem& item) {
        log.push_back("changed " + item.Name());
    };
    parser.OnLoaded = [&](TECXMLParser&) { log.push_back("loaded"); };
    parser.OnCleared = [&](TECXMLParser&) { log.push_back("cleared"); };
    TXMLStream stream("<a><b/></a>");
    parser.LoadFromStream(stream);
    // During a load only OnLoaded fires, not XMLItemChanged for each item.
    EXPECT_EQ(log, std::vector<std::string>{"loaded"});
    parser.Root().Items(0).SetText("t");
    parser.Root().ItemByName("B").SetName("b2");
    parser.Root().ItemByName("c");
    // ItemByName matches without case, so "B" finds b; a change is reported under the item's name
    // at that moment, "b2" after the rename; ItemByName with an unknown name adds that child,
    // reporting the root a and then c, which is why the root later has two children.
    EXPECT_EQ(log, (std::vector<std::string>{"loaded", "changed b", "changed b2", "changed a",
                                             "changed c"}));
    // Loading leaves the XMLItemChanged handler in place.
    ASSERT_TRUE(parser.XMLItemChanged);

    parser.BeforeLoad = [](TECXMLParser&, bool& allow) { allow = false; };
    TXMLStream other("<z/>");
    parser.LoadFromStream(other);
    // A vetoed load leaves the previous tree.
    EXPECT_EQ(parser.Root().Name(), "a");

    parser.BeforeClear = [](TECXMLParser&, bool& allow) { allow = false; };
    parser.Clear();
    // A vetoed Clear keeps the children; with the veto removed, Clear empties the root and fires
    // OnCleared.
    EXPECT_EQ(parser.Root().Count(), 2);
    parser.BeforeClear = nullptr;
    parser.Clear();
    EXPECT_EQ(log.back(), "cleared");
    EXPECT_EQ(parser.Root().Count(), 0);
}

TEST(XMLParser, AFailedLoadKeepsWhatWasBuiltAndRestoresTheSlot) {
    TECXMLParser parser;
    int changes = 0;
    parser.XMLItemChanged = [&](TECXMLParser&, TXMLItem&) { ++changes; };
    TXMLStream stream("<a><b></c>");
    // The load throws at "</c>" and keeps the a(b) built so far; no change is reported during the
    // load, and the change handler works again afterwards.
    EXPECT_THROW(parser.LoadFromStream(stream), EQelError);
    EXPECT_EQ(Dump(parser.Root()), "a(b)");
    EXPECT_EQ(changes, 0);
    parser.Root().SetText("x");
    EXPECT_EQ(changes, 1);
}

TEST(XMLItem, ChildOperations) {
    TFakePlatform platform;
    TECXMLParser parser;
    TXMLItem& root = parser.Root();
    root.SetName("r");
    TXMLItem& a = root.New();
    a.SetName("a");
    TXMLItem& b = root.New();
    b.SetName("B");
    TXMLItem& c = root.New();
    c.SetName("b");
    // IndexOfName ignores case, so "b" first finds "B" at 1; a start index of 2 finds the later
    // "b"; no match gives -1.
    EXPECT_EQ(root.IndexOfName("b"), 1);
    EXPECT_EQ(root.IndexOfName("b", 2), 2);
    EXPECT_EQ(root.IndexOfName("x"), -1);
    // Names compare as the platform's locale does, not as ASCII alone.
    b.SetName("\xC4rger"); // "Ärger"
    // 0xC4 and 0xE4 differ in more than the ASCII case bit, so this match needs the platform's
    // locale comparison.
    EXPECT_EQ(root.IndexOfName("\xE4RGER"), 1);
    b.SetName("B");
    EXPECT_EQ(root.IndexOf(c), 2);
    // Move puts c at index 0 and shifts the others down.
    root.Move(c, 0);
    EXPECT_EQ(Dump(root), "r(b a B)");
    // SetParent takes c out of root and appends it to a; setting the same parent again adds no
    // second copy, and making a the child of its own child c throws.
    c.SetParent(a);
    EXPECT_EQ(Dump(root), "r(a(b) B)");
    EXPECT_EQ(c.Parent(), &a);
    c.SetParent(a);
    EXPECT_EQ(a.Count(), 1);
    EXPECT_THROW(a.SetParent(c), EQelError);
    // Deleting a removes c with it.
    root.Delete(0);
    EXPECT_EQ(Dump(root), "r(B)");
    EXPECT_EQ(root.SubItemCount(), 1);
    b.SetParams({"X=1", "y=2", "x=3"});
    // ParamValue ignores case in the name and takes the first match, "X=1"; a missing name gives
    // an empty string.
    EXPECT_EQ(b.ParamValue("x"), "1");
    EXPECT_EQ(b.ParamValue("z"), "");
}

TEST(XMLItem, MovingASubtreeToAnotherDocumentMovesItsNotifications) {
    TECXMLParser from, to;
    int changesInTo = 0;
    to.XMLItemChanged = [&](TECXMLParser& sender, TXMLItem&) {
        EXPECT_EQ(&sender, &to);
        ++changesInTo;
    };
    TXMLItem& branch = from.Root().New();
    TXMLItem& leaf = branch.New();
    // Re-parenting across documents removes branch from the old root and gives the whole subtree
    // the new Parser, so a change in leaf reaches the handler of to, with to as sender.
    branch.SetParent(to.Root());
    EXPECT_EQ(from.Root().Count(), 0);
    EXPECT_EQ(leaf.Parser(), &to);
    leaf.SetParams({"a=1"});
    EXPECT_EQ(changesInTo, 1);
}

std::string Document(bool crLf) {
    // Builds r with two attributes that need escaping, a child c whose text has markup and a CR
    // LF, and an empty child e, then saves with or without the CR LF layout.
    TECXMLParser parser;
    parser.SetCrLfInAsString(crLf);
    TXMLItem& root = parser.Root();
    root.SetName("r");
    root.SetParams({"id=a&b", "name=\"q\""});
    TXMLItem& c = root.New();
    c.SetName("c");
    c.SetText("t<1>\r\nu");
    root.New().SetName("e");
    TXMLStream stream;
    parser.SaveToStream(stream);
    return stream.Bytes();
}

TEST(XMLWriter, BothLayouts) {
    // With CrLfInAsString the text of c sits on its own line, indented two more; without it the
    // text stays inline and children are indented by three. Either way '&', '"', '<' and '>'
    // become entities and the CR LF pair is written as one "&#x0d;", which the reader turns back
    // into CR LF.
    EXPECT_EQ(Document(true), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                              "  <r id=\"a&amp;b\" name=\"&quot;q&quot;\">\r\n"
                              "    <c>\r\n"
                              "      t&lt;1&gt;&#x0d;u\r\n"
                              "    </c>\r\n"
                              "    <e/>\r\n"
                              "  </r>\r\n");
    EXPECT_EQ(Document(false), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                               "  <r id=\"a&amp;b\" name=\"&quot;q&quot;\">\r\n"
                               "   <c>t&lt;1&gt;&#x0d;u</c>\r\n"
                               "   <e/>\r\n"
                               "  </r>\r\n");
}

TEST(XMLWriter, StyleSheetLineAndRoundTrip) {
    TFakePlatform platform;
    TECXMLParser parser;
    parser.StyleSheet = "s.xsl";
    parser.Root().SetName("r");
    parser.Root().New().SetText("a & b\r\nc");
    parser.Root().Items(0).SetName("x");
    parser.SaveToFile("C:\\doc.xml");
    // The stylesheet line is written for doc.xml but not for doc.XSL, whose extension differs only
    // in letter case from xsl.
    parser.SaveToFile("C:\\doc.XSL");
    EXPECT_NE(platform.Files.Content("C:\\doc.xml")
                  .find("<?xml-stylesheet type=\"text/xsl\" "
                        "href=\"s.xsl\"?>\r\n"),
              std::string::npos);
    EXPECT_EQ(platform.Files.Content("C:\\doc.XSL").find("stylesheet"), std::string::npos);

    TECXMLParser back;
    // Reading the file back restores StyleSheet from that line, and the escaped '&' and the CR LF
    // come back unchanged.
    back.LoadFromFile("C:\\doc.xml");
    EXPECT_EQ(back.StyleSheet, "s.xsl");
    EXPECT_EQ(Dump(back.Root()), "r(x'a & b\r\nc')");
}
} // namespace
