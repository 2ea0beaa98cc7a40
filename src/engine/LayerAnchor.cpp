// Keeps every layer library non-empty while its folder is still being filled.
namespace engine::detail {
void LayerAnchor() {}
}
