/*
 * Puts both public calls through one pipeline in run, which returns at the first stage reporting
 * an error, so the two differ only in the writer they pass.
 */
#include "Generator.h"

#include "DescriptionParser.h"
#include "LayoutBuilder.h"
#include "LayoutCheck.h"
#include "Plan.h"

namespace mapgen {

namespace {

template <typename Write>
Generated run(const std::string& text, Write write) {
  Generated g;
  const ParseResult parsed = parseDescription(text);
  if (parsed.error) {
    g.error = parsed.error;
    return g;
  }
  const Layout layout = buildLayout(parsed.map);
  if (auto e = checkLayout(parsed.map, layout)) {
    g.error = e;
    return g;
  }
  g.scene = write(parsed.map, layout);
  return g;
}

}  // namespace

// Capturing options by reference is fine here, since run calls the writer before it returns and
// keeps no copy of it.
Generated generateScene(const std::string& descriptionText, const WriteOptions& options) {
  return run(descriptionText, [&](const MapDescription& map, const Layout& layout) {
    return sceneText(sceneJson(map, layout, options));
  });
}

Generated generatePlan(const std::string& descriptionText) {
  return run(descriptionText,
             [](const MapDescription& map, const Layout& layout) { return planText(map, layout); });
}

}  // namespace mapgen
