#pragma once
// A read-only XML document, parsed from text. No document type declarations are processed:
// entity declarations are never expanded and nothing outside the text is ever read.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// An element of an XmlDocument; valid only while its document lives. A default one is empty.
class XmlElement {
 public:
  XmlElement() = default;

  /// False for the empty element (no document, or nothing found).
  explicit operator bool() const { return node_ != nullptr; }
  /// The element's name; empty for the empty element.
  std::string_view name() const;
  /// The value of the attribute with exactly this name (case matters), or nullopt when absent.
  std::optional<std::string_view> attribute(std::string_view name) const;
  /// The direct child elements with exactly this name, in document order.
  std::vector<XmlElement> children(std::string_view name) const;
  /// Every direct child element, in document order.
  std::vector<XmlElement> children() const;

 private:
  friend class XmlDocument;
  explicit XmlElement(void* node) : node_(node) {}
  void* node_ = nullptr;
};

class XmlDocument {
 public:
  XmlDocument();
  ~XmlDocument();
  XmlDocument(XmlDocument&&) noexcept;
  XmlDocument& operator=(XmlDocument&&) noexcept;

  /// Parses UTF-8 text, replacing what the document held. False when the text is not
  /// well-formed or has not exactly one root element; error() then says why and where.
  bool parse(std::string_view text);
  /// Why the last parse failed; empty after a success.
  const std::string& error() const { return error_; }
  /// The root element; empty before a successful parse.
  XmlElement root() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string error_;
};

}  // namespace engine
