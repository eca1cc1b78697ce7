#pragma once
// Texts with expressions: literal text and "[#…#]" parts. An expression is fields, parameters,
// summary boxes (by name), numbers, + − × ÷ (also * and /), parentheses and SystemVar(PageNumber,
// PageCount, CurrentDateTime, RecordNo, GroupNPageNumber, GroupNPageCount), optionally followed
// by ":" and a display format (format.h): "[#库存金额/库存数量:0.00#]".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/report/value.h"

namespace rt::report {

struct ExprNode;

// What an expression can read where it is shown.
class EvalScope {
 public:
  virtual ~EvalScope() = default;
  // A field of the current record, a parameter or a summary box; false for an unknown name.
  // *format gets the item's own display format.
  virtual bool Lookup(std::string_view name, Value* value, std::string* format) const = 0;
  // PageNumber, PageCount, CurrentDateTime, RecordNo, GroupNPageNumber, GroupNPageCount.
  virtual Value SystemVar(std::string_view name) const = 0;
};

struct TextPart {
  std::string literal;                   // for a literal part
  std::shared_ptr<const ExprNode> expr;  // for an expression part
  std::string format;
  bool has_format = false;
};

struct CompiledText {
  std::vector<TextPart> parts;
  bool needs_page_count = false;  // shows PageCount or a group's page numbers (known only at the end)
  bool has_expressions = false;
};

// Splits a text into its parts; false with a Chinese reason for an expression that does not
// parse (the text is then shown as it is). A "[#" without "#]" is literal text.
bool CompileText(std::string_view gbk, CompiledText* compiled, std::string* error);

// The text with every expression evaluated and formatted. An expression whose arithmetic fails
// (division by zero, a text that is no number, an unknown name) shows empty, never inf or nan.
std::string EvaluateText(const CompiledText& text, const EvalScope& scope);

// One expression's value (for summaries and running values); false when it fails.
bool EvaluateNumber(const ExprNode& expr, const EvalScope& scope, double* number);
bool CompileExpression(std::string_view gbk, std::shared_ptr<const ExprNode>* expr, std::string* error);

// The names an expression reads (fields, parameters, summary boxes), for checks.
void CollectNames(const ExprNode& expr, std::vector<std::string>* names);

}  // namespace rt::report
