#pragma once

// Texts of this subsystem; each edition's table gives them.
enum class CatalogueText : int {
    Placeholder,
};
