// Keeps the target alive until its first source arrives; delete it then.
