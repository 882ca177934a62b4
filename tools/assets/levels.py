"""Pictures of the 31 levels."""

PICTURES = {}
