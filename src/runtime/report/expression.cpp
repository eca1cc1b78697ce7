/*
 * Compiles texts with embedded expressions into literal parts and expression trees, then evaluates
 * them against a scope. CompileText cuts the text at its markers and has Parser build a tree for
 * each expression; EvaluateText walks the trees and formats the results. The trees are constant
 * and hold names, not values, so a text compiled once can be shown for many records. A parse error
 * turns the whole text into a literal, while a failed evaluation blanks only its own part.
 */
#include "runtime/report/expression.h"

#include <cmath>

#include "runtime/report/format.h"
#include "runtime/text/gbk.h"

namespace rt::report {

// One node of a tree. A number uses `number`, a name or system variable uses `name`, and each
// operator has a left operand. `right` is null for kNegate, so check the kind before following it.
struct ExprNode {
  enum Kind { kNumber, kName, kSystemVar, kNegate, kAdd, kSubtract, kMultiply, kDivide };
  Kind kind = kNumber;
  double number = 0;
  std::string name;
  std::shared_ptr<const ExprNode> left, right;
};

namespace {

using NodePtr = std::shared_ptr<const ExprNode>;

// Recursive descent over GBK text: expr := term {(+|-) term}; term := factor {(*|/) factor};
// factor := number | name | name "(" name ")" | "(" expr ")" | "-" factor.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  NodePtr Parse(std::string* error) {
    NodePtr node = Expression();
    Skip();
    // A complete expression followed by more text is an error too: "a b" stops after a and reports
    // b.
    if (error_.empty() && pos_ < text_.size()) error_ = "多余的内容“" + std::string(text_.substr(pos_)) + "”";
    if (!error_.empty()) {
      if (error) *error = error_;
      return nullptr;
    }
    return node;
  }

 private:
  void Skip() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }

  // The operator at the current position: + - * / × ÷ ( ), or 0.
  char Operator() const {
    if (pos_ >= text_.size()) return 0;
    const char c = text_[pos_];
    if (c == '+' || c == '-' || c == '*' || c == '/' || c == '(' || c == ')') return c;
    // These signs take two bytes, so both are compared together.
    if (text_.substr(pos_, 2) == "×") return '*';
    if (text_.substr(pos_, 2) == "÷") return '/';
    return 0;
  }

  // Call only after Operator() has found something: it steps over one ASCII byte or the two bytes
  // of × and ÷.
  void Take() { pos_ += static_cast<unsigned char>(text_[pos_]) >= 0x80 ? 2 : 1; }

  // Reads up to the next operator, blank or end, so a name cannot contain any of these. Stepping
  // by whole characters keeps a trail byte and the following lead byte from being taken for × or
  // ÷.
  std::string Word() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !Operator() && text_[pos_] != ' ' && text_[pos_] != '\t')
      pos_ += GbkCharLength(text_, pos_);
    return std::string(text_.substr(start, pos_ - start));
  }

  static NodePtr Binary(ExprNode::Kind kind, NodePtr left, NodePtr right) {
    auto node = std::make_shared<ExprNode>();
    node->kind = kind;
    node->left = std::move(left);
    node->right = std::move(right);
    return node;
  }

  // The loop makes the tree lean left: 8-3-2 becomes (8-3)-2, which is 3. Operands come from Term,
  // so products bind tighter than sums.
  NodePtr Expression() {
    NodePtr node = Term();
    while (node) {
      Skip();
      const char op = Operator();
      if (op != '+' && op != '-') break;
      Take();
      NodePtr right = Term();
      if (!right) return nullptr;
      node = Binary(op == '+' ? ExprNode::kAdd : ExprNode::kSubtract, node, right);
    }
    return node;
  }

  // Leans left as well: 12/3*2 is (12/3)*2, which is 8.
  NodePtr Term() {
    NodePtr node = Factor();
    while (node) {
      Skip();
      const char op = Operator();
      if (op != '*' && op != '/') break;
      Take();
      NodePtr right = Factor();
      if (!right) return nullptr;
      node = Binary(op == '*' ? ExprNode::kMultiply : ExprNode::kDivide, node, right);
    }
    return node;
  }

  NodePtr Factor() {
    Skip();
    const char op = Operator();
    // Negation takes one factor, so -a*b is (-a)*b, and 3--2 parses and gives 5.
    if (op == '-') {
      Take();
      NodePtr inner = Factor();
      return inner ? Binary(ExprNode::kNegate, inner, nullptr) : nullptr;
    }
    if (op == '(') {
      Take();
      NodePtr inner = Expression();
      Skip();
      if (!inner) return nullptr;
      if (Operator() != ')') return Fail("缺少右括号");
      Take();
      return inner;
    }
    if (op) return Fail("缺少运算对象");
    const std::string word = Word();
    if (word.empty()) return Fail("缺少运算对象");
    auto node = std::make_shared<ExprNode>();
    const Value number = ValueFromText(word, FieldType::kFloat);
    // The first character decides too: a word that converts to a number but starts with neither a
    // digit nor a point stays a name.
    if (!number.IsNull() && ((word[0] >= '0' && word[0] <= '9') || word[0] == '.')) {
      node->number = number.number;
      return node;
    }
    Skip();
    if (Operator() == '(') {
      if (word != "SystemVar") return Fail("不认识的函数“" + word + "”");
      Take();
      Skip();
      node->kind = ExprNode::kSystemVar;
      node->name = Word();
      Skip();
      if (node->name.empty() || Operator() != ')') return Fail("SystemVar 的写法有误");
      Take();
      return node;
    }
    node->kind = ExprNode::kName;
    node->name = word;
    return node;
  }

  // Keeps the first reason, which lies nearest the cause, and returns null so that callers can
  // pass the failure straight up.
  NodePtr Fail(const std::string& reason) {
    if (error_.empty()) error_ = reason;
    return nullptr;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::string error_;
};

// Computes a node's value. A lone name keeps its own type and display format; an operator needs
// operands that NumberOf accepts, and its result has no format. False means there is no value to
// show.
bool Evaluate(const ExprNode& node, const EvalScope& scope, Value* value, std::string* format) {
  switch (node.kind) {
    case ExprNode::kNumber:
      *value = Value::Number(node.number);
      return true;
    case ExprNode::kName:
      return scope.Lookup(node.name, value, format);
    case ExprNode::kSystemVar:
      *value = scope.SystemVar(node.name);
      return true;
    default:
      break;
  }
  std::string ignored;
  Value left, right;
  double a = 0, b = 0;
  if (!Evaluate(*node.left, scope, &left, &ignored) || !NumberOf(left, &a)) return false;
  // Negation has no right operand, so it must skip this evaluation.
  if (node.kind != ExprNode::kNegate &&
      (!Evaluate(*node.right, scope, &right, &ignored) || !NumberOf(right, &b)))
    return false;
  double result = 0;
  switch (node.kind) {
    case ExprNode::kNegate:
      result = -a;
      break;
    case ExprNode::kAdd:
      result = a + b;
      break;
    case ExprNode::kSubtract:
      result = a - b;
      break;
    case ExprNode::kMultiply:
      result = a * b;
      break;
    case ExprNode::kDivide:
      if (b == 0) return false;
      result = a / b;
      break;
    default:
      return false;
  }
  // Catches results that overflow, so infinity never reaches the formatter.
  if (!std::isfinite(result)) return false;
  *value = Value::Number(result);
  format->clear();
  return true;
}

// The prefix test covers a group's page number as well as its page count; PageNumber alone does
// not need the total.
bool NeedsPageCount(const ExprNode& node) {
  if (node.kind == ExprNode::kSystemVar) {
    const std::string& n = node.name;
    return n == "PageCount" || n.rfind("Group", 0) == 0;
  }
  return (node.left && NeedsPageCount(*node.left)) || (node.right && NeedsPageCount(*node.right));
}

}  // namespace

bool CompileExpression(std::string_view gbk, std::shared_ptr<const ExprNode>* expr, std::string* error) {
  Parser parser(gbk);
  *expr = parser.Parse(error);
  return *expr != nullptr;
}

// Example: "共[#a:0.00#]元" gives the literal 共, the expression a with format 0.00, and the literal
// 元.
bool CompileText(std::string_view gbk, CompiledText* compiled, std::string* error) {
  *compiled = CompiledText();
  std::size_t pos = 0;
  std::string literal;
  while (pos < gbk.size()) {
    const std::size_t open = gbk.find("[#", pos);
    // Without an opening or a closing marker, the rest of the text is literal.
    const std::size_t close = open == std::string_view::npos ? open : gbk.find("#]", open + 2);
    if (close == std::string_view::npos) {
      literal += gbk.substr(pos);
      break;
    }
    literal += gbk.substr(pos, open - pos);
    if (!literal.empty()) compiled->parts.push_back(TextPart{literal, nullptr, {}, false});
    literal.clear();
    std::string_view body = gbk.substr(open + 2, close - open - 2);
    TextPart part;
    // The format follows the first ":" outside parentheses (date formats hold more colons).
    int depth = 0;
    for (std::size_t i = 0; i < body.size(); i += GbkCharLength(body, i)) {
      if (body[i] == '(') ++depth;
      if (body[i] == ')') --depth;
      if (body[i] == ':' && depth == 0) {
        part.format = std::string(body.substr(i + 1));
        // Set even when nothing follows the colon: "[#a:#]" then replaces the item's own format
        // with an empty one, which shows the plain text.
        part.has_format = true;
        body = body.substr(0, i);
        break;
      }
    }
    std::string reason;
    if (!CompileExpression(body, &part.expr, &reason)) {
      if (error) *error = "表达式“" + std::string(body) + "”有误：" + reason;
      *compiled = CompiledText();
      compiled->parts.push_back(TextPart{std::string(gbk), nullptr, {}, false});
      return false;
    }
    compiled->needs_page_count = compiled->needs_page_count || NeedsPageCount(*part.expr);
    compiled->has_expressions = true;
    compiled->parts.push_back(std::move(part));
    pos = close + 2;
  }
  if (!literal.empty()) compiled->parts.push_back(TextPart{literal, nullptr, {}, false});
  return true;
}

std::string EvaluateText(const CompiledText& text, const EvalScope& scope) {
  std::string result;
  for (const TextPart& part : text.parts) {
    if (!part.expr) {
      result += part.literal;
      continue;
    }
    Value value;
    std::string format;
    // A failed expression adds nothing, but the literals around it stay.
    if (!Evaluate(*part.expr, scope, &value, &format)) continue;
    // A format written in the text wins over the item's own.
    if (part.has_format) format = part.format;
    result += FormatValue(value, format);
  }
  return result;
}

bool EvaluateNumber(const ExprNode& expr, const EvalScope& scope, double* number) {
  Value value;
  std::string format;
  return Evaluate(expr, scope, &value, &format) && NumberOf(value, number);
}

// Appends names from left to right, keeping duplicates and leaving out SystemVar names.
void CollectNames(const ExprNode& expr, std::vector<std::string>* names) {
  if (expr.kind == ExprNode::kName) names->push_back(expr.name);
  if (expr.left) CollectNames(*expr.left, names);
  if (expr.right) CollectNames(*expr.right, names);
}

}  // namespace rt::report
